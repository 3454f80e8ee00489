#include "KeyFilterValidator.h"

#include <QLineEdit>

#include "controls/ControlState.h"

namespace q5 {

KeyFilterValidator::KeyFilterValidator(KeyFilter filter, const TextSetting& shown, QObject* parent)
    : QValidator(parent), filter_(filter), shown_(shown) {}

QValidator::State KeyFilterValidator::validate(QString& input, int& pos) const {
  if (input == shown_.text()) return Acceptable;
  const TypedText typed = filterEdit(shown_.text(), input, pos, filter_, shown_.maxLength());
  input = typed.text;
  pos = typed.cursor;
  return Acceptable;
}

void filterKeys(QLineEdit* edit, KeyFilter filter, const TextSetting& shown) {
  edit->setValidator(new KeyFilterValidator(filter, shown, edit));
  // The box's own limit would cut a paste before the characters the box drops are taken out of
  // it; the validator keeps the limit instead.
  edit->setMaxLength(32767);
}

}  // namespace q5
