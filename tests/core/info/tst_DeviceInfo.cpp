/*
 * Checks the device information model and its two guards for user names, with no window needed.
 * One guard filters single keys as they are typed; the other looks through a whole name and
 * returns a refusal in words. Each test builds its own DeviceInfo or calls a free function, so no
 * state passes between tests and their order does not matter.
 */
#include <QtTest>

#include "info/DeviceInfo.h"

using q5::checkUserNameControls;
using q5::DeviceInfo;
using q5::Done;

class DeviceInfoTest : public QObject {
  Q_OBJECT
 private slots:
  void everyBoxShowsDashesUntilARead() {
    DeviceInfo info;
    for (const q5::TextSetting* box : {&info.model, &info.band, &info.administrator, &info.saleDate,
                                       &info.productionDate, &info.storedUserName}) {
      QCOMPARE(box->text(), QString("--------"));
    }
    QVERIFY(info.userNameToWrite.text().isEmpty());
    QVERIFY(!info.writeUserName.isChecked());
  }

  void theUserNameTakesSevenCharacters() {
    DeviceInfo info;
    // A text past the limit is cut rather than refused: of these eight letters the first seven
    // stay.
    info.userNameToWrite.setText("ABCDEFGH");
    QCOMPARE(info.userNameToWrite.text(), QString("ABCDEFG"));
  }

  // The taken keys are the printable ASCII characters, codes 32 (blank) to 126 (tilde); the rows
  // at 127 and 128 pin the upper edge.
  void userNameKeys_data() {
    QTest::addColumn<QChar>("key");
    QTest::addColumn<bool>("taken");
    QTest::newRow("letter") << QChar('a') << true;
    QTest::newRow("digit") << QChar('7') << true;
    QTest::newRow("blank") << QChar(' ') << true;
    QTest::newRow("backspace") << QChar(8) << false;
    QTest::newRow("tab") << QChar('\t') << false;
    QTest::newRow("escape") << QChar(0x1B) << false;
    QTest::newRow("NUL") << QChar(0) << false;
    QTest::newRow("code 127") << QChar(127) << false;
    QTest::newRow("tilde") << QChar('~') << true;
    QTest::newRow("code 128") << QChar(128) << false;
    QTest::newRow("accented letter") << QChar(0xE9) << false;
    QTest::newRow("Chinese") << QChar(0x7528) << false;
  }
  void userNameKeys() {
    QFETCH(QChar, key);
    QFETCH(bool, taken);
    // A taken key comes back unchanged, a refused one as the null character.
    QCOMPARE(q5::userNameKey(key), taken ? key : QChar());
  }

  // A user name given with a control character is refused, naming where the first one is.
  void userNamesWithControlCharacters_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("refusal");  // empty when the name is taken
    QTest::newRow("plain") << "AB C~"
                           << "";
    QTest::newRow("empty") << ""
                           << "";
    // Positions count from 1: A is 1, B is 2, the tab is 3.
    QTest::newRow("tab") << "AB\tC"
                         << "the user name \"AB\\tC\" has a control character at position 3";
    QTest::newRow("escape first") << "\x1B[2J"
                                  << "the user name \"\\x1B[2J\" has a control character at "
                                     "position 1";
    // The NUL is appended as a QChar because a C string literal would end at it. Both control
    // characters are escaped in the message, but only the first gives the position.
    QTest::newRow("NUL and CR") << QString("A") + QChar(0) + "\rB"
                                << "the user name \"A\\x00\\rB\" has a control character at "
                                   "position 2";
    QTest::newRow("DEL") << "AB\x7F"
                         << "the user name \"AB\\x7F\" has a control character at position 3";
  }
  void userNamesWithControlCharacters() {
    QFETCH(QString, name);
    QFETCH(QString, refusal);
    const Done checked = checkUserNameControls(name);
    QCOMPARE(checked.ok(), refusal.isEmpty());
    // The problem is read only after a refusal, since a name that is taken has none to compare.
    if (!checked) QCOMPARE(checked.problem().what, refusal);
  }

  void theStatusLineNamesTheAdministrator() {
    DeviceInfo info;
    info.setStatusLine(QStringLiteral("管理员"), "user");
    // The expected text starts with two blanks and has a full-width colon between title and name.
    QCOMPARE(info.statusText(), QStringLiteral("  管理员：user"));
  }
};

QTEST_GUILESS_MAIN(DeviceInfoTest)
#include "tst_DeviceInfo.moc"
