#pragma once

#include <QValidator>

#include "controls/TypedText.h"

class QLineEdit;

namespace q5 {

class TextSetting;

// Puts a text box's key filter between the user and the box: every character the user adds,
// typed, pasted, dropped or composed by an input method, passes the filter as a typed key would
// ("a" becomes "A" in a DTMF box, a letter never enters a password box), and the box keeps the
// state's maximum length. A text that the core puts into the box, or that the box already held,
// is left as it is: the box never changes data it did not get from the user.
class KeyFilterValidator : public QValidator {
  Q_OBJECT
 public:
  KeyFilterValidator(KeyFilter filter, const TextSetting& shown, QObject* parent = nullptr);

  State validate(QString& input, int& pos) const override;

 private:
  KeyFilter filter_;
  const TextSetting& shown_;
};

// Installs the filter on a box already bound to the state it shows (bindText).
void filterKeys(QLineEdit* edit, KeyFilter filter, const TextSetting& shown);

}  // namespace q5
