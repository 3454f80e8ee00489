/*
 * Types into the fields of the adjustment window and clicks its arrows, then checks both the shown
 * text and the calibration values behind it. The window is made anew for each test, while the
 * values, shell state and service procedures it refers to are members that stay for the whole run.
 */
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

#include "TestForm.h"
#include "info/DeviceInfo.h"
#include "link/PortFactory.h"
#include "link/SerialLink.h"
#include "service/CalibrationValues.h"
#include "session/ServiceProcedures.h"
#include "settings/ShellState.h"

using namespace q5;

// Typing into the adjustment window's fields.
class TestFormTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    form = std::make_unique<TTestForm>(values, procedures, shell);
    // The values outlive the window, so they are put back here; otherwise a test would start with
    // what the last one typed.
    values.setTexts({{401, "0"}, {403, "0"}, {407, "0"}, {201, "00"}});
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  }
  void cleanup() { form.reset(); }

  void typedKeysAndKeyRelease_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letters dropped from Edit401") << "Edit401"
                                                  << "1a2"
                                                  << "12";
    QTest::newRow("letters kept in Edit201") << "Edit201"
                                             << "zz"
                                             << "zz";
    QTest::newRow("64 becomes 63 in Edit403") << "Edit403"
                                              << "64"
                                              << "63";
    QTest::newRow("300 becomes 255 in Edit407") << "Edit407"
                                                << "300"
                                                << "255";
  }
  void typedKeysAndKeyRelease() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    auto* edit = form->findChild<QLineEdit*>(field);
    QVERIFY(edit);
    edit->setFocus();
    edit->clear();
    // Sends a press and a release for each character, so "64" first passes through "6" and is then
    // limited to 63.
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), shown);
    // The number in the object name is the key of the value: "Edit401" without its first four
    // letters gives 401.
    QCOMPARE(values.fieldText(field.mid(4).toInt())->text(), shown);
  }

  void arrowsOfUpDown401ReachTwoHundred() {
    // Five clicks more than the 200 steps from 0, to show that the value stops there.
    for (int i = 0; i < 205; ++i) QTest::mouseClick(form->UpDown401->up, Qt::LeftButton);
    QCOMPARE(form->Edit401->text(), QString("200"));
    QCOMPARE(values.highPowerLowBandPosition.value(), 200);
  }

 private:
  ShellState shell;
  DeviceInfo info;
  CalibrationValues values;
  SerialLink link;
  MemoryPortFactory ports;
  // Takes references to the members above, so it is declared after them; the form, which uses it,
  // comes last.
  ServiceProcedures procedures{link, ports, shell, info, values};
  std::unique_ptr<TTestForm> form;
};

QTEST_MAIN(TestFormTest)
#include "tst_TestForm.moc"
