/*
 * Feeds option texts to the parsers declared for radiosim and checks what they return, what they
 * store and what they say on refusal. A slot whose name ends in _data fills a table, and Qt Test
 * then runs the slot of the same name without that ending once per row. No radio is built here;
 * the parsers are called directly with a text, a place for the result and an error string. Good
 * texts are checked by value or by acceptance alone, bad ones by the error they leave.
 */
#include <QtTest>

#include "ImageFile.h"
#include "RadioOptions.h"

using namespace q5;
using namespace q5::sim;

// The option texts of radiosim: good ones give their values, bad ones a message that names
// what was wrong.
class RadioOptionsTest : public QObject {
  Q_OBJECT
 private slots:
  // A trigger is "#" with a decimal frame number, "@" with a hex address, or "W@" for writes to an
  // address. So "#12:short" means frame 12, while "@4120:nak" means 0x4120. A fault has one
  // trigger, which leaves the other column at -1. The kind travels as an int because the column is
  // declared as one.
  void faults_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("frame");    // -1: none
    QTest::addColumn<int>("address");  // -1: none
    QTest::addColumn<int>("kind");
    using Kind = InjectedFault::Kind;
    QTest::newRow("third frame silent") << "#3:silent" << 3 << -1 << int(Kind::Silent);
    QTest::newRow("address nak") << "@4120:nak" << -1 << 0x4120 << int(Kind::Nak);
    QTest::newRow("lower-case address") << "@40a8:late" << -1 << 0x40A8 << int(Kind::Late);
    QTest::newRow("upper-case kind") << "#1:GARBAGE" << 1 << -1 << int(Kind::Garbage);
    QTest::newRow("short") << "#12:short" << 12 << -1 << int(Kind::Short);
    QTest::newRow("lie") << "@4120:lie" << -1 << 0x4120 << int(Kind::Lie);
    QTest::newRow("long") << "#2:long" << 2 << -1 << int(Kind::Long);
    QTest::newRow("write nak") << "W@4120:nak" << -1 << 0x4120 << int(Kind::Nak);
    QTest::newRow("lower-case write") << "w@4088:silent" << -1 << 0x4088 << int(Kind::Silent);
  }
  void faults() {
    QFETCH(QString, text);
    QFETCH(int, frame);
    QFETCH(int, address);
    QFETCH(int, kind);
    QString error;
    const auto fault = InjectedFault::parse(text, error);
    // The result is optional and the comparisons below dereference it, so a refused text has to
    // end the test here; the parser's own message then says why.
    QVERIFY2(fault, qPrintable(error));
    QCOMPARE(fault->frameNumber.value_or(-1), frame);
    // The address is widened to int before -1 can take its place. In an unsigned 16-bit type, -1
    // would turn into 65535 and no longer match the table.
    QCOMPARE(fault->address ? int(*fault->address) : -1, address);
    QCOMPARE(int(fault->kind), kind);
    // Derived from the text rather than given a column: "W@4120:nak" and "w@4088:silent" must set
    // the flag, and "@4120:nak" must leave it clear.
    QCOMPARE(fault->writesOnly, text.startsWith("W@", Qt::CaseInsensitive));
  }

  // The second column is a piece the message must contain: the offending part of the text where
  // there is one, or the expected form where something is missing or misplaced, as "WHEN:KIND" for
  // "#3".
  void badFaults_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named");
    QTest::newRow("no kind") << "#3"
                             << "WHEN:KIND";
    QTest::newRow("unknown kind") << "#3:slow"
                                  << "slow";
    // Frames count from 1, so 0 is refused although it is a number.
    QTest::newRow("frame zero") << "#0:silent"
                                << "#0";
    QTest::newRow("frame not a number") << "#x:silent"
                                        << "#x";
    // Five hex digits: 0x41200 does not fit the 16 bits of an address.
    QTest::newRow("address too long") << "@41200:nak"
                                      << "@41200";
    QTest::newRow("address not hex") << "@41G0:nak"
                                     << "@41G0";
    QTest::newRow("no trigger mark") << "3:nak"
                                     << "#N";
    QTest::newRow("write of a frame number") << "W#3:nak"
                                             << "W@ADDR";
  }
  void badFaults() {
    QFETCH(QString, text);
    QFETCH(QString, named);
    QString error;
    QVERIFY(!InjectedFault::parse(text, error));
    QVERIFY2(error.contains(named), qPrintable(error));
  }

  // For refused texts, the zeros under low and high are only fillers; bands() returns before it
  // compares them.
  void bands_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("low");  // -1: erased
    QTest::addColumn<int>("high");
    QTest::newRow("400-470") << "400-470" << true << 400 << 470;
    QTest::newRow("as the band list writes it") << "400-430MHz" << true << 400 << 430;
    // "none" is a valid choice that yields no band at all, which bands() shows as -1 for both
    // edges.
    QTest::newRow("none") << "none" << true << -1 << -1;
    QTest::newRow("edges swapped") << "470-400" << false << 0 << 0;
    QTest::newRow("two digits") << "40-470" << false << 0 << 0;
    QTest::newRow("no dash") << "400470" << false << 0 << 0;
  }
  void bands() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, low);
    QFETCH(int, high);
    // Starts from edges that no row uses. A refused text that still wrote a result would show, and
    // "none" passes only if the parser really clears the value.
    std::optional<q5::BandEdges> band = q5::BandEdges{123, 456};
    QString error;
    QCOMPARE(parseBand(text, band, error), valid);
    if (!valid) {
      QVERIFY(error.contains(text));
      QCOMPARE(band->low, 123);  // left as it was
      return;
    }
    QCOMPARE(band ? band->low : -1, low);
    QCOMPARE(band ? band->high : -1, high);
  }

  // The option column picks the parser in otherValues(). These rows check only acceptance, mostly
  // in pairs on either side of a limit: 12 and 13 password digits, 16 and 17 radios.
  void otherValues_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("word") << "handshake"
                          << "tarvos" << true;
    QTest::newRow("word too short") << "handshake"
                                    << "TARVO" << false;
    QTest::newRow("word with a digit") << "handshake"
                                       << "TARV0S" << false;
    QTest::newRow("password") << "password"
                              << "123456789012" << true;
    QTest::newRow("empty password") << "password"
                                    << "" << true;
    QTest::newRow("password too long") << "password"
                                       << "1234567890123" << false;
    QTest::newRow("password with a letter") << "password"
                                            << "12A4" << false;
    QTest::newRow("model 1") << "model"
                             << "1" << true;
    QTest::newRow("model none") << "model"
                                << "none" << true;
    QTest::newRow("model 2") << "model"
                             << "2" << false;
    QTest::newRow("latency") << "latency"
                             << "20" << true;
    QTest::newRow("negative latency") << "latency"
                                      << "-5" << false;
    // Hex and decimal may be mixed within one list; 129 is the same reading as 0x81.
    QTest::newRow("supply") << "supply"
                            << "0x80,129,0x82,0x83" << true;
    QTest::newRow("three readings") << "supply"
                                    << "1,2,3" << false;
    // One past the largest value a byte can hold, 255.
    QTest::newRow("reading over a byte") << "supply"
                                         << "1,2,3,256" << false;
    QTest::newRow("busy") << "busy"
                          << "3" << true;
    QTest::newRow("busy not a number") << "busy"
                                       << "many" << false;
    QTest::newRow("one radio") << "count"
                               << "1" << true;
    QTest::newRow("sixteen radios") << "count"
                                    << "16" << true;
    QTest::newRow("no radio") << "count"
                              << "0" << false;
    QTest::newRow("seventeen radios") << "count"
                                      << "17" << false;
    // The "of 3" in these names is the radio count that otherValues() passes to
    // parseRadioNumber(), so 3 is the last number accepted.
    QTest::newRow("radio 3 of 3") << "radio"
                                  << "3" << true;
    QTest::newRow("radio 4 of 3") << "radio"
                                  << "4" << false;
    QTest::newRow("radio 0") << "radio"
                             << "0" << false;
  }
  void otherValues() {
    QFETCH(QString, option);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    RadioOptions options;
    QString error;
    // A row whose option matches no branch below cannot pass by accident. If it expects success,
    // ok is still false; if it expects refusal, the error is still empty and the last comparison
    // fails.
    bool ok = false;
    if (option == "handshake") ok = parseHandshakeWord(text, options.handshakeWord, error);
    if (option == "password") ok = parsePassword(text, options.password, error);
    if (option == "model") ok = parseModel(text, options.model, error);
    if (option == "latency") ok = parseMilliseconds(text, options.latencyMs, error);
    if (option == "supply") ok = parseSupply(text, options.supply, error);
    if (option == "busy") ok = parseCount(text, options.busyCount, error);
    int number = 0;
    if (option == "count") ok = parseRadioCount(text, number, error);
    if (option == "radio") ok = parseRadioNumber(text, 3, number, error);
    QCOMPARE(ok, valid);
    // The error text must be set exactly when the value is refused, so a message left behind by a
    // successful parse fails too.
    QCOMPARE(error.isEmpty(), valid);
  }

  // The number goes before the last extension of the file name. A dot in a folder name does not
  // count, so "/tmp/a.d/radio" gets its "-2" at the very end.
  void numberedImagePaths_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("numbered");
    QTest::newRow("extension") << "radio.img"
                               << "radio-2.img";
    QTest::newRow("no extension") << "radio"
                                  << "radio-2";
    QTest::newRow("folder with a dot") << "/tmp/a.d/radio"
                                       << "/tmp/a.d/radio-2";
    QTest::newRow("two dots") << "/tmp/radio.v1.img"
                              << "/tmp/radio.v1-2.img";
  }
  void numberedImagePaths() {
    QFETCH(QString, path);
    QFETCH(QString, numbered);
    QCOMPARE(numberedImagePath(path, 2), numbered);
  }

  // The word may be typed in either case but is stored in capitals, the form in which
  // handshakeFrame() sends it by default.
  void wordIsKeptInUpperCase() {
    QString word;
    QString error;
    QVERIFY(parseHandshakeWord("tarvos", word, error));
    QCOMPARE(word, QString("TARVOS"));
  }

  // Other parsers must quote the refused text in their message; this one must not, since the text
  // is a password. The trailing "x" forces the refusal, and the digits before it must not turn up
  // in the message.
  void passwordErrorDoesNotRepeatThePassword() {
    std::optional<QString> password;
    QString error;
    QVERIFY(!parsePassword("98765x", password, error));
    QVERIFY2(!error.contains("98765"), qPrintable(error));
  }
};

QTEST_GUILESS_MAIN(RadioOptionsTest)
#include "tst_RadioOptions.moc"
