/*
 * Holds the working state of the adjustment window: a text for each calibration field and, except
 * for the four levels, an up-down position. Starting values and limits come from the shared field
 * table. The two halves follow each other: a changed text moves the position, and an arrow step
 * writes the new position into the text. Whole sets of texts go in and out by field number, and
 * validity is left to the block encoder.
 */
#include "service/CalibrationValues.h"

#include <limits>

#include "radio/BlockText.h"

namespace q5 {

namespace {

constexpr QChar Backspace(8);
constexpr QChar Enter(13);

// The number must be in the field table; the assertion checks this in debug builds only.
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

// The table gives each up-down field a start equal to its initial text, so the pair agrees before
// any change signal has arrived.
UpDownSetting upDownOf(int number) {
  const CalibrationField& field = fieldOf(number);
  return UpDownSetting(field.upDownMinimum, field.upDownMaximum, 1, field.upDownStart);
}

// The value of a text of decimal digits, or -1 for any other text (or one too long to be a
// value any field takes).
qlonglong decimalValue(const QString& text) {
  bool ok = false;
  const qlonglong value = text.toLongLong(&ok);
  // A text of digits is never negative, so -1 cannot be mistaken for a value.
  return blocktext::isDecimal(text) && ok ? value : -1;
}

}  // namespace

CalibrationValues::CalibrationValues(QObject* parent)
    : QObject(parent),
      fineTune(textOf(413)),
      highPowerLowBand(textOf(401)),
      midPowerLowBand(textOf(414)),
      highPowerHighBand(textOf(402)),
      lowPowerLowBand(textOf(403)),
      midPowerHighBand(textOf(415)),
      lowPowerHighBand(textOf(404)),
      ctcssDeviation(textOf(407)),
      dcsDeviation(textOf(408)),
      narrowDeviation(textOf(409)),
      narrowCtcssDeviation(textOf(410)),
      narrowDcsDeviation(textOf(411)),
      modulationBaseDeviation(textOf(405)),
      modulationSpecial(textOf(406)),
      modulationSpecialDeviation(textOf(412)),
      lowVoltageAlertLevel(textOf(201)),
      lowVoltageOffLevel(textOf(202)),
      highTemperatureLevel(textOf(203)),
      lowTemperatureLevel(textOf(204)),
      fineTunePosition(upDownOf(413)),
      highPowerLowBandPosition(upDownOf(401)),
      midPowerLowBandPosition(upDownOf(414)),
      highPowerHighBandPosition(upDownOf(402)),
      lowPowerLowBandPosition(upDownOf(403)),
      midPowerHighBandPosition(upDownOf(415)),
      lowPowerHighBandPosition(upDownOf(404)),
      ctcssDeviationPosition(upDownOf(407)),
      dcsDeviationPosition(upDownOf(408)),
      narrowDeviationPosition(upDownOf(409)),
      narrowCtcssDeviationPosition(upDownOf(410)),
      narrowDcsDeviationPosition(upDownOf(411)),
      modulationBaseDeviationPosition(upDownOf(405)),
      modulationSpecialPosition(upDownOf(406)),
      modulationSpecialDeviationPosition(upDownOf(412)) {
  // The maps give access by number to the members, which this object owns. A new field needs its
  // entry in the table, its member and initializer, and a matching line here; a wrong number would
  // tie a text to another field's limits.
  edits_ = {{413, &fineTune},
            {401, &highPowerLowBand},
            {414, &midPowerLowBand},
            {402, &highPowerHighBand},
            {403, &lowPowerLowBand},
            {415, &midPowerHighBand},
            {404, &lowPowerHighBand},
            {407, &ctcssDeviation},
            {408, &dcsDeviation},
            {409, &narrowDeviation},
            {410, &narrowCtcssDeviation},
            {411, &narrowDcsDeviation},
            {405, &modulationBaseDeviation},
            {406, &modulationSpecial},
            {412, &modulationSpecialDeviation},
            {201, &lowVoltageAlertLevel},
            {202, &lowVoltageOffLevel},
            {203, &highTemperatureLevel},
            {204, &lowTemperatureLevel}};
  // The levels 201 to 204 are left out, as they have no up-down.
  upDowns_ = {{413, &fineTunePosition},
              {401, &highPowerLowBandPosition},
              {414, &midPowerLowBandPosition},
              {402, &highPowerHighBandPosition},
              {403, &lowPowerLowBandPosition},
              {415, &midPowerHighBandPosition},
              {404, &lowPowerHighBandPosition},
              {407, &ctcssDeviationPosition},
              {408, &dcsDeviationPosition},
              {409, &narrowDeviationPosition},
              {410, &narrowCtcssDeviationPosition},
              {411, &narrowDcsDeviationPosition},
              {405, &modulationBaseDeviationPosition},
              {406, &modulationSpecialPosition},
              {412, &modulationSpecialDeviationPosition}};
  // Runs after both maps are filled, because it looks up the text of each up-down. Going through
  // the up-downs leaves the levels unconnected, so fieldTextChanged can rely on a position being
  // there. The number is captured by value because the handler outlives the loop.
  for (auto it = upDowns_.cbegin(); it != upDowns_.cend(); ++it) {
    const int number = it.key();
    connect(edits_.value(number), &TextSetting::textChanged, this,
            [this, number] { fieldTextChanged(number); });
  }
}

// Null for an unknown number, the map's default for a pointer.
TextSetting* CalibrationValues::fieldText(int number) {
  return edits_.value(number);
}

// Null for an unknown number and also for the four levels.
UpDownSetting* CalibrationValues::fieldPosition(int number) {
  return upDowns_.value(number);
}

// Returns the texts just as they stand, including empty or unfit ones; encodeCalibrationBlock is
// where those are refused.
CalibrationTexts CalibrationValues::texts() const {
  CalibrationTexts texts;
  for (auto it = edits_.cbegin(); it != edits_.cend(); ++it)
    texts.insert(it.key(), it.value()->text());
  return texts;
}

// Numbers that name no field are skipped, and fields not in the map keep their text. Nothing is
// cut to the key release limit here, so a high power of 150 from a file stays 150.
void CalibrationValues::setTexts(const CalibrationTexts& texts) {
  for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
    if (TextSetting* field = fieldText(it.key())) field->setText(it.value());
  }
}

void CalibrationValues::fieldKeyReleased(int number) {
  const CalibrationField* field = calibrationField(number);
  TextSetting* text = fieldText(number);
  if (!field || !text || !field->keyReleaseLimit) return;
  // Only the digit fields have a limit; their key filter keeps them numbers or empty.
  const qlonglong value = decimalValue(text->text());
  // With a limit of 63 a typed 99 becomes 63. An empty text counts as -1 and is therefore left
  // alone, so the user can clear the box and type again.
  if (value > *field->keyReleaseLimit) text->setText(QString::number(*field->keyReleaseLimit));
}

// Does nothing for a field without arrows. Writing the text may call fieldTextChanged, which sets
// the position to the value it already has and never writes text, so the two cannot chase each
// other.
void CalibrationValues::fieldStepped(int number, bool up) {
  UpDownSetting* arrows = fieldPosition(number);
  if (!arrows) return;
  if (up)
    arrows->stepUp();
  else
    arrows->stepDown();
  // At either end of its range the arrow still writes the position into the field.
  fieldText(number)->setText(QString::number(arrows->value()));
}

void CalibrationValues::fieldTextChanged(int number) {
  // A text that is no number (the fine tune has no key filter, and a file may hold anything)
  // leaves the up-down where it is.
  const qlonglong value = decimalValue(fieldText(number)->text());
  if (value < 0) return;
  // Narrowing straight to int could wrap a long number from a file to a negative one; 3000000000
  // is held to 2147483647 instead.
  fieldPosition(number)->setValue(int(qMin<qlonglong>(value, std::numeric_limits<int>::max())));
}

// Returns the key when it is accepted and a null character when it is not: 7 passes, a letter or a
// minus sign does not. Backspace and Enter pass too, since they arrive as characters and are
// needed for editing.
QChar calibrationDigitKey(QChar key) {
  if (key >= QLatin1Char('0') && key <= QLatin1Char('9')) return key;
  if (key == Backspace || key == Enter) return key;
  return QChar();
}

}  // namespace q5
