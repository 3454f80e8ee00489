#include "service/CalibrationValues.h"

#include <limits>

#include "radio/BlockText.h"

namespace q5 {

namespace {

constexpr QChar Backspace(8);
constexpr QChar Enter(13);

const CalibrationField& fieldOf(int number) {
  const CalibrationField* field = calibrationField(number);
  Q_ASSERT(field);
  return *field;
}

// The field's text box and up-down as the window starts with them.
TextSetting textOf(int number) {
  const CalibrationField& field = fieldOf(number);
  return TextSetting(field.initialText, field.maxLength);
}

UpDownSetting upDownOf(int number) {
  const CalibrationField& field = fieldOf(number);
  return UpDownSetting(field.upDownMinimum, field.upDownMaximum, 1, field.upDownStart);
}

// The value of a text of decimal digits, or -1 for any other text (or one too long to be a
// value any field takes).
qlonglong decimalValue(const QString& text) {
  bool ok = false;
  const qlonglong value = text.toLongLong(&ok);
  return blocktext::isDecimal(text) && ok ? value : -1;
}

}  // namespace

CalibrationValues::CalibrationValues(QObject* parent)
    : QObject(parent),
      Edit413(textOf(413)),
      Edit401(textOf(401)),
      Edit414(textOf(414)),
      Edit402(textOf(402)),
      Edit403(textOf(403)),
      Edit415(textOf(415)),
      Edit404(textOf(404)),
      Edit407(textOf(407)),
      Edit408(textOf(408)),
      Edit409(textOf(409)),
      Edit410(textOf(410)),
      Edit411(textOf(411)),
      Edit405(textOf(405)),
      Edit406(textOf(406)),
      Edit412(textOf(412)),
      Edit201(textOf(201)),
      Edit202(textOf(202)),
      Edit203(textOf(203)),
      Edit204(textOf(204)),
      UpDown413(upDownOf(413)),
      UpDown401(upDownOf(401)),
      UpDown414(upDownOf(414)),
      UpDown402(upDownOf(402)),
      UpDown403(upDownOf(403)),
      UpDown415(upDownOf(415)),
      UpDown404(upDownOf(404)),
      UpDown407(upDownOf(407)),
      UpDown408(upDownOf(408)),
      UpDown409(upDownOf(409)),
      UpDown410(upDownOf(410)),
      UpDown411(upDownOf(411)),
      UpDown405(upDownOf(405)),
      UpDown406(upDownOf(406)),
      UpDown412(upDownOf(412)) {
  edits_ = {{413, &Edit413}, {401, &Edit401}, {414, &Edit414}, {402, &Edit402}, {403, &Edit403},
            {415, &Edit415}, {404, &Edit404}, {407, &Edit407}, {408, &Edit408}, {409, &Edit409},
            {410, &Edit410}, {411, &Edit411}, {405, &Edit405}, {406, &Edit406}, {412, &Edit412},
            {201, &Edit201}, {202, &Edit202}, {203, &Edit203}, {204, &Edit204}};
  upDowns_ = {{413, &UpDown413}, {401, &UpDown401}, {414, &UpDown414}, {402, &UpDown402},
              {403, &UpDown403}, {415, &UpDown415}, {404, &UpDown404}, {407, &UpDown407},
              {408, &UpDown408}, {409, &UpDown409}, {410, &UpDown410}, {411, &UpDown411},
              {405, &UpDown405}, {406, &UpDown406}, {412, &UpDown412}};
  for (auto it = upDowns_.cbegin(); it != upDowns_.cend(); ++it) {
    const int number = it.key();
    connect(edits_.value(number), &TextSetting::textChanged, this,
            [this, number] { EditChange(number); });
  }
}

TextSetting* CalibrationValues::edit(int number) {
  return edits_.value(number);
}

UpDownSetting* CalibrationValues::upDown(int number) {
  return upDowns_.value(number);
}

CalibrationTexts CalibrationValues::texts() const {
  CalibrationTexts texts;
  for (auto it = edits_.cbegin(); it != edits_.cend(); ++it)
    texts.insert(it.key(), it.value()->text());
  return texts;
}

void CalibrationValues::setTexts(const CalibrationTexts& texts) {
  for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
    if (TextSetting* field = edit(it.key())) field->setText(it.value());
  }
}

void CalibrationValues::EditKeyUp(int number) {
  const CalibrationField* field = calibrationField(number);
  TextSetting* text = edit(number);
  if (!field || !text || !field->keyReleaseLimit) return;
  // Only the digit fields have a limit; their key filter keeps them numbers or empty.
  const qlonglong value = decimalValue(text->text());
  if (value > *field->keyReleaseLimit) text->setText(QString::number(*field->keyReleaseLimit));
}

void CalibrationValues::UpDownClick(int number, bool up) {
  UpDownSetting* arrows = upDown(number);
  if (!arrows) return;
  if (up)
    arrows->stepUp();
  else
    arrows->stepDown();
  // At either end of its range the arrow still writes the position into the field.
  edit(number)->setText(QString::number(arrows->value()));
}

void CalibrationValues::EditChange(int number) {
  // A text that is no number (the fine tune has no key filter, and a file may hold anything)
  // leaves the up-down where it is.
  const qlonglong value = decimalValue(edit(number)->text());
  if (value < 0) return;
  upDown(number)->setValue(int(qMin<qlonglong>(value, std::numeric_limits<int>::max())));
}

QChar calibrationDigitKey(QChar key) {
  if (key >= QLatin1Char('0') && key <= QLatin1Char('9')) return key;
  if (key == Backspace || key == Enter) return key;
  return QChar();
}

}  // namespace q5
