/*
 * Checks the translation between tone texts and the radio's code words in both directions.
 * codeOfCell and cellOfCode go through a q5::Channel and its RX tone column, so they exercise the
 * cell layer and the encoder together, while two tests call toneOfText and toneCode directly. Qt
 * Test fills the rows of a table-driven test from the slot of the same name ending in _data. The
 * last test joins both helpers into a round trip over the listed tones. The tests share constants
 * but no changing state, so their order does not matter.
 */
#include <QtTest>

#include "cells/TextForms.h"
#include "lang/ChannelWords.h"
#include "lang/Texts.h"
#include "radio/ToneCode.h"

namespace {

// The rows of codeWordGivesItsCellText spell this word out as expected text, so a change here has
// to be made there too.
const QString Off = QStringLiteral("OFF");
const q5::DisplayWords Words{Off,    "ON",     "High", "Mid",      "Low",
                             "Wide", "Narrow", "Comp", "scrambler"};

// The tone a cell's text reads as, as the encoder takes it (an empty cell is no tone), and its
// code word in hex; empty when the text gives no tone.
QString codeOfCell(const QString& text) {
  q5::Channel channel;
  q5::setCellOfChannel(channel, q5::ChannelColumns::RxToneColumn, text, '.', Words);
  // A field that is not empty but has no value holds a text that could not be read as a tone. It
  // must be told apart from an empty field, which goes on to the next line and is encoded as
  // Tone::none().
  if (!channel.rxTone.isEmpty() && !channel.rxTone.value) return QString();
  const q5::Encoded code = q5::toneCode(channel.rxTone.value.value_or(q5::Tone::none()));
  // An encoder refusal gives the same empty string as an unreadable text, so a caller cannot tell
  // the two apart. Upper case is forced because the expected words are compared as strings.
  return code ? QString::fromLatin1(code->toHex().toUpper()) : QString();
}

// The cell text of a code word given in hex.
QString cellOfCode(const QString& word, QChar separator) {
  q5::Channel channel;
  // The tone is put into the field directly, without any text, so the text returned below can come
  // only from the code word.
  channel.rxTone =
      q5::ChannelField<q5::Tone>::of(q5::toneOfCode(QByteArray::fromHex(word.toLatin1())));
  return q5::cellOfChannel(q5::ChannelColumns::RxToneColumn, channel, Words, separator);
}

// The tone list that the channel editor offers, without its off entry.
const QStringList CtcssTones = QStringLiteral(
                                   "56.0 57.0 58.0 59.0 60.0 61.0 62.0 63.0 67.0 69.3 71.9 74.4 "
                                   "77.0 79.7 82.5 85.4 88.5 91.5 94.8 97.4 100.0 103.5 107.2 "
                                   "110.9 114.8 118.8 123.0 127.3 131.8 136.5 141.3 146.2 151.4 "
                                   "156.7 159.8 162.2 165.5 167.9 171.3 173.8 177.3 179.9 183.5 "
                                   "186.2 189.9 192.8 196.6 199.5 203.5 206.5 210.7 218.1 225.7 "
                                   "229.1 233.6 241.8 250.3 254.1")
                                   .split(' ');
// These are octal codes without polarity; the round trip adds the D and the N or I. The leading
// zeros belong to the text: 017 has to come back with three digits.
const QStringList DcsCodes = QStringLiteral(
                                 "017 023 025 026 031 032 036 043 047 050 051 053 054 065 071 072 "
                                 "073 074 114 115 116 122 125 131 132 134 143 145 152 155 156 162 "
                                 "165 172 174 205 212 223 225 226 243 244 245 246 251 252 255 261 "
                                 "263 265 266 271 274 306 311 315 325 331 332 343 346 351 356 364 "
                                 "365 371 411 412 413 423 431 432 445 446 452 454 455 462 464 465 "
                                 "466 503 506 516 523 526 532 546 565 606 612 624 627 631 632 645 "
                                 "654 662 664 703 712 723 731 732 734 743 754")
                                 .split(' ');

}  // namespace

class ToneCodeTest : public QObject {
  Q_OBJECT
 private slots:
  void cellTextGivesItsCodeWord_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    // The first hex digit tells the kind: 1 for CTCSS, 2 for normal DCS, 3 for inverted DCS. The
    // other three hold the value; for DCS the digits are read as octal, so 754 is 492, or 1EC in
    // hex, and the word is 21EC.
    QTest::newRow("DCS normal") << "D754N"
                                << "21EC";
    QTest::newRow("DCS inverted") << "D023I"
                                  << "3013";
    // CTCSS counts tenths of a hertz: 88.5 becomes 885, which is 375 in hex, and the kind digit 1
    // in front gives 1375.
    QTest::newRow("CTCSS two digits") << "88.5"
                                      << "1375";
    QTest::newRow("CTCSS 67.0") << "67.0"
                                << "129E";
    QTest::newRow("CTCSS three digits") << "100.0"
                                        << "13E8";
    QTest::newRow("CTCSS highest listed") << "254.1"
                                          << "19ED";
    // codeOfCell passes '.' as the separator, yet a comma is read as well, so reading does not
    // depend on the separator used for display.
    QTest::newRow("comma separator") << "67,0"
                                     << "129E";
    QTest::newRow("surrounding blanks") << " 88.5 "
                                        << "1375";
    QTest::newRow("empty cell") << ""
                                << "F000";
    QTest::newRow("off word") << "OFF"
                              << "F000";
    // This word is not in Words, whose off word is OFF, so the cell layer has to know off words
    // beyond those it is handed.
    QTest::newRow("off word of another language") << "禁用"
                                                  << "F000";
  }
  void cellTextGivesItsCodeWord() {
    QFETCH(QString, text);
    QFETCH(QString, word);
    QCOMPARE(codeOfCell(text), word);
  }

  void textThatIsNoToneIsRefused_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("letters") << "xyz";
    // The same word is accepted as off in a cell above. Off words are thus handled by the cell
    // layer, and toneOfText itself must refuse them.
    QTest::newRow("a word") << "禁用";
    QTest::newRow("DCS without polarity") << "D023";
    QTest::newRow("DCS with a non-octal digit") << "D089N";
    QTest::newRow("DCS in lower case") << "d023n";
    QTest::newRow("CTCSS without decimal") << "67";
    QTest::newRow("CTCSS with two decimals") << "67.05";
    QTest::newRow("CTCSS with a letter as separator") << "67a0";
    // 409.6 is 4096 tenths, or 1000 in hex, one digit more than the word has room for beside its
    // kind digit.
    QTest::newRow("CTCSS beyond three hex digits") << "409.6";
    QTest::newRow("negative") << "-67.0";
  }
  void textThatIsNoToneIsRefused() {
    QFETCH(QString, text);
    const q5::ToneReading reading = q5::toneOfText(text);
    QVERIFY(!reading.tone);
    // The message has to quote the refused text, so that a user can find the cell at fault.
    QVERIFY2(reading.problem.contains(text.trimmed()), qPrintable(reading.problem));
  }

  void codeWordGivesItsCellText_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("text");
    QTest::newRow("CTCSS") << "129E"
                           << "."
                           << "67.0";
    QTest::newRow("CTCSS with comma") << "129E"
                                      << ","
                                      << "67,0";
    QTest::newRow("CTCSS three digits") << "19ED"
                                        << "."
                                        << "254.1";
    // The value 005 is 5 tenths of a hertz; the zero before the separator must still be written.
    QTest::newRow("CTCSS below one hertz") << "1005"
                                           << "."
                                           << "0.5";
    QTest::newRow("CTCSS highest word") << "1FFF"
                                        << "."
                                        << "409.5";
    QTest::newRow("DCS normal") << "21EC"
                                << "."
                                << "D754N";
    QTest::newRow("DCS inverted") << "3013"
                                  << "."
                                  << "D023I";
    // E13 in hex has bits set above the lowest nine. Masked to nine bits it leaves 013, which is
    // 19, or 023 in octal.
    QTest::newRow("DCS bits above nine are not digits") << "2E13"
                                                        << "."
                                                        << "D023N";
    QTest::newRow("erased") << "FFFF"
                            << "."
                            << "OFF";
    QTest::newRow("zero") << "0000"
                          << "."
                          << "OFF";
    QTest::newRow("unknown kind") << "4123"
                                  << "."
                                  << "OFF";
    QTest::newRow("written off") << "F000"
                                 << "."
                                 << "OFF";
    // One byte is no complete word, and it reads as off rather than as an error.
    QTest::newRow("short word") << "12"
                                << "."
                                << "OFF";
    QTest::newRow("lower-case hex") << "129e"
                                    << "."
                                    << "67.0";
  }
  void codeWordGivesItsCellText() {
    QFETCH(QString, word);
    QFETCH(QString, separator);
    QFETCH(QString, text);
    // separator is a text column and its first character is used, so a row must not leave it
    // empty.
    QCOMPARE(cellOfCode(word, separator.at(0)), text);
  }

  void toneBeyondItsCodeWordHasNone_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("code");
    QTest::newRow("CTCSS above 409.5 Hz") << int(q5::Tone::Kind::Ctcss) << 4096;
    // 01000 is a C++ octal literal: 512, which needs ten bits, while three octal digits end at
    // 0777, or 511.
    QTest::newRow("DCS beyond three octal digits") << int(q5::Tone::Kind::Dcs) << 01000;
  }
  void toneBeyondItsCodeWordHasNone() {
    QFETCH(int, kind);
    QFETCH(int, code);
    // The tone is built directly because toneOfText would refuse such a value before the encoder
    // saw it.
    const q5::Tone tone{q5::Tone::Kind(kind), code, false};
    QVERIFY(!q5::toneCode(tone));
  }

  void everyListedToneSurvivesTheRadio() {
    QStringList tones = CtcssTones;
    // Each DCS code goes in with both polarities, because they have different kind digits in the
    // word.
    for (const QString& code : DcsCodes)
      tones << "D" + code + "N"
            << "D" + code + "I";
    for (const QString& tone : tones) {
      const QString word = codeOfCell(tone);
      // This check names the tone that failed. Without it an empty word would reach the comparison
      // below and show up merely as a wrong text.
      QVERIFY2(!word.isEmpty(), qPrintable(tone));
      QCOMPARE(cellOfCode(word, '.'), tone);
    }
  }
};

// QTEST_GUILESS_MAIN starts a core application without a GUI. The .moc include that follows is
// needed because a class with Q_OBJECT is declared in a .cpp file.
QTEST_GUILESS_MAIN(ToneCodeTest)
#include "tst_ToneCode.moc"
