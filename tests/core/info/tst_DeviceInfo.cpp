/*
 * Checks a DeviceInfo through its public controls: what the boxes hold before a read, how a user
 * name is cut and filtered key by key, and how the status line is put together.
 */
#include <QtTest>

#include "info/DeviceInfo.h"

using q5::DeviceInfo;

class DeviceInfoTest : public QObject {
  Q_OBJECT
 private slots:
  void everyBoxShowsDashesUntilARead() {
    DeviceInfo info;
    for (const q5::TextSetting* box :
         {&info.Edit1, &info.Edit2, &info.Edit3, &info.Edit4, &info.Edit5, &info.Edit9}) {
      QCOMPARE(box->text(), QString("--------"));
    }
    QVERIFY(info.Edit8.text().isEmpty());
    QVERIFY(!info.CheckBox2.isChecked());
  }

  void theUserNameTakesSevenCharacters() {
    DeviceInfo info;
    // Eight characters against a limit of seven: the H is dropped, and the text is not refused as
    // a whole.
    info.Edit8.setText("ABCDEFGH");
    QCOMPARE(info.Edit8.text(), QString("ABCDEFG"));
  }

  void userNameKeys_data() {
    QTest::addColumn<QChar>("key");
    QTest::addColumn<bool>("taken");
    QTest::newRow("letter") << QChar('a') << true;
    QTest::newRow("digit") << QChar('7') << true;
    QTest::newRow("blank") << QChar(' ') << true;
    QTest::newRow("backspace") << QChar(8) << true;
    QTest::newRow("code 127") << QChar(127) << true;
    QTest::newRow("code 128") << QChar(128) << false;
    QTest::newRow("accented letter") << QChar(0xE9) << false;
    QTest::newRow("Chinese") << QChar(0x7528) << false;
  }
  void userNameKeys() {
    QFETCH(QChar, key);
    QFETCH(bool, taken);
    // A refused key comes back as the null QChar. The rows for 127 and 128 pin the boundary: 127
    // must return itself, 128 must return QChar().
    QCOMPARE(q5::userNameKey(key), taken ? key : QChar());
  }

  void theStatusLineNamesTheAdministrator() {
    DeviceInfo info;
    info.setStatusLine(QStringLiteral("管理员"), "user");
    QCOMPARE(info.statusText(), QStringLiteral("  管理员：user"));
  }
};

QTEST_GUILESS_MAIN(DeviceInfoTest)
#include "tst_DeviceInfo.moc"
