/*
 * Checks the model behind the adjustment window, where a field pairs a text with an up-down
 * position, except that the level field tested has no position. Setting a text moves its position,
 * and stepping the position writes the text back. Upper limits are applied to the text at a
 * separate moment, when fieldKeyReleased is called. Each test builds its own CalibrationValues, so
 * no state passes from one to the next.
 */
#include <QtTest>

#include "service/CalibrationValues.h"

using namespace q5;

// The adjustment window's fields: start texts, up-downs, key filter and limits at key release.
class CalibrationValuesTest : public QObject {
  Q_OBJECT
 private slots:
  void startsWithTheDesignTexts() {
    CalibrationValues values;
    QCOMPARE(values.texts(), (CalibrationTexts{{201, "00"},
                                               {202, "0D"},
                                               {203, "87"},
                                               {204, "60"},
                                               {401, "0"},
                                               {402, "0"},
                                               {403, "0"},
                                               {404, "0"},
                                               {405, "45"},
                                               {406, "62"},
                                               {407, "0"},
                                               {408, "0"},
                                               {409, "0"},
                                               {410, "0"},
                                               {411, "0"},
                                               {412, "51"},
                                               {413, "0"},
                                               {414, "0"},
                                               {415, "0"}}));
    // The positions must start at the same values as the texts; otherwise the first arrow step
    // would jump away from the number shown.
    QCOMPARE(values.modulationBaseDeviationPosition.value(), 45);
    QCOMPARE(values.modulationSpecialPosition.value(), 62);
    QCOMPARE(values.modulationSpecialDeviationPosition.value(), 51);
    QVERIFY(!values.writeProductionDate.isChecked());
    QVERIFY(values.supplyResult.text().isEmpty());
    // Field 201 is a hex level without an up-down, so fieldPosition returns null. Code that walks
    // over all field numbers has to check for this.
    QCOMPARE(values.fieldPosition(201), nullptr);
  }

  void limitsAtKeyRelease_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("released");
    // The power fields are cut to 63 and the deviation field to 255. A value above the limit is
    // replaced by the limit itself, so 64 becomes 63, and 200 does too.
    QTest::newRow("low power above 63") << 403 << "64"
                                        << "63";
    QTest::newRow("middle power above 63") << 414 << "64"
                                           << "63";
    QTest::newRow("high power above 63") << 401 << "200"
                                         << "63";
    QTest::newRow("at the limit") << 404 << "63"
                                  << "63";
    QTest::newRow("deviation above 255") << 407 << "300"
                                         << "255";
    // An empty text must not turn into 0, or a user could not clear the field before typing a new
    // number.
    QTest::newRow("empty stays empty") << 408 << ""
                                       << "";
    QTest::newRow("1846 MOD has no limit") << 405 << "300"
                                           << "300";
    QTest::newRow("fine tune has no limit") << 413 << "9999"
                                            << "9999";
  }
  void limitsAtKeyRelease() {
    QFETCH(int, number);
    QFETCH(QString, typed);
    QFETCH(QString, released);
    CalibrationValues values;
    values.fieldText(number)->setText(typed);
    // Setting the text does not apply the limit; this call does. Without it 64 would still stand
    // in the field.
    values.fieldKeyReleased(number);
    QCOMPARE(values.fieldText(number)->text(), released);
  }

  void arrowsStepWithinTheUpDownRange_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("end");
    // The arrow range is separate from the key limit: arrows take field 401 up to 200, while a key
    // release in the same field cuts it to 63.
    QTest::newRow("high power runs to 200") << 401 << true << "200";
    QTest::newRow("low power stops at 63") << 403 << true << "63";
    QTest::newRow("fine tune stops at 4095") << 413 << true << "4095";
    QTest::newRow("down stops at 0") << 407 << false << "0";
  }
  void arrowsStepWithinTheUpDownRange() {
    QFETCH(int, number);
    QFETCH(bool, up);
    QFETCH(QString, end);
    CalibrationValues values;
    // 4200 steps are more than the longest range, 0 to 4095, so each row reaches its end and then
    // keeps pushing against it. A step past the end must neither wrap around nor change the text.
    for (int i = 0; i < 4200; ++i) values.fieldStepped(number, up);
    QCOMPARE(values.fieldText(number)->text(), end);
    QCOMPARE(values.fieldPosition(number)->value(), end.toInt());
  }

  void arrowWritesPlainDigits() {
    CalibrationValues values;
    values.fineTune.setText("1999");
    // The step starts from 1999 because setting the text has already moved the position. The
    // result must have no thousands separator, since the encoder expects plain digits.
    values.fieldStepped(413, true);
    QCOMPARE(values.fineTune.text(), QString("2000"));
  }

  // A changed text moves its own up-down; a text that is no number leaves it.
  void upDownFollowsTheText_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::newRow("a number") << 402 << "37" << 37;
    // The position stops at 255, the top of its range, while the text keeps 300. Writing the
    // position back into the text here would change what the user is still typing.
    QTest::newRow("above the range") << 405 << "300" << 255;
    QTest::newRow("no number") << 413 << "12a" << 0;
    // Field 406 starts at 62, so this row shows that the position is kept and not reset to 0.
    QTest::newRow("empty") << 406 << "" << 62;
  }
  void upDownFollowsTheText() {
    QFETCH(int, number);
    QFETCH(QString, text);
    QFETCH(int, position);
    CalibrationValues values;
    values.fieldText(number)->setText(text);
    QCOMPARE(values.fieldPosition(number)->value(), position);
    QCOMPARE(values.fieldText(number)->text(), text);
    // This is the up-down of field 401, which no row changes, so it shows that a text does not
    // move the position of another field.
    QCOMPARE(values.highPowerLowBandPosition.value(), 0);
  }

  void digitFieldsTakeDigitsBackspaceAndEnter_data() {
    QTest::addColumn<QChar>("key");
    QTest::addColumn<bool>("taken");
    QTest::newRow("0") << QChar('0') << true;
    QTest::newRow("9") << QChar('9') << true;
    // Codes 8 and 13 are the control characters for backspace and return. A filter that let
    // through digits alone would block correcting and confirming an entry.
    QTest::newRow("backspace") << QChar(8) << true;
    QTest::newRow("enter") << QChar(13) << true;
    QTest::newRow("letter") << QChar('a') << false;
    QTest::newRow("minus") << QChar('-') << false;
    // FF11 is the full-width digit one. Unicode counts it as a digit, so a test with
    // QChar::isDigit would wrongly let it through.
    QTest::newRow("full-width digit") << QChar(0xFF11) << false;
  }
  void digitFieldsTakeDigitsBackspaceAndEnter() {
    QFETCH(QChar, key);
    QFETCH(bool, taken);
    // The filter returns the key itself when it is taken and a null character when it is dropped.
    QCOMPARE(calibrationDigitKey(key), taken ? key : QChar());
  }

  void setTextsChangesOnlyTheFieldsNamed() {
    CalibrationValues values;
    // Number 999 belongs to no field and is passed over without an error. Fields that are not in
    // the map keep their present texts, as the check of 45 below shows.
    values.setTexts({{401, "12"}, {201, "AB"}, {999, "ignored"}});
    QCOMPARE(values.highPowerLowBand.text(), QString("12"));
    QCOMPARE(values.highPowerLowBandPosition.value(), 12);
    QCOMPARE(values.lowVoltageAlertLevel.text(), QString("AB"));
    QCOMPARE(values.modulationBaseDeviation.text(), QString("45"));
  }
};

QTEST_GUILESS_MAIN(CalibrationValuesTest)
#include "tst_CalibrationValues.moc"
