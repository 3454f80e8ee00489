#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "AddMessageForm.h"
#include "CommunyForm.h"
#include "FleetForm.h"
#include "FuncForm.h"
#include "MainForm.h"
#include "MainWindowBench.h"
#include "TestForm.h"
#include "lang/Mnemonics.h"

using namespace q5;

namespace {

QAccessibleInterface* accessible(QObject* control) {
  return QAccessible::queryAccessibleInterface(control);
}

// The label a screen reader announces with a field (the accessible "labelled by" relation).
QString labelOf(QObject* control) {
  const auto labels = accessible(control)->relations(QAccessible::Label);
  return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
}

// What a screen reader names a control by. A list's name on Linux is its shown entry, as Qt
// gives it, and the list is named by the label it is labelled by.
QString spokenName(QObject* control) {
  QAccessibleInterface* face = accessible(control);
  if (!face) return QString();
  return face->role() == QAccessible::ComboBox ? labelOf(control) : face->text(QAccessible::Name);
}

}  // namespace

// A screen reader hears each field by its label, in the language shown.
class AccessibilityTest : public QObject {
  Q_OBJECT
 private:
  std::unique_ptr<test::MainWindowBench> bench_;

  TMainForm& form() { return bench_->form(); }
  Tfunc& func() { return *form().func; }

  // Every window whose fields have labels: made now, as the commands make them.
  QList<QWidget*> labelledWindows() {
    return {&form(),          form().func,       form().addmessage(),
            form().communy(), form().TestForm(), form().FleetForm()};
  }

  // Starts in English, makes the labelled windows and switches to the language, so that the
  // names follow a switch.
  bool startIn(int language, QList<QWidget*>& windows) {
    bench_ = std::make_unique<test::MainWindowBench>('.', false);
    if (!bench_->start("[Open]\r\nlang=2\r\n[list]\r\nlistcount=1\r\ncombo0=400-470MHz\r\n"
                       "listnow=0\r\n"))
      return false;
    windows = labelledWindows();
    bench_->session().switchLanguage(language);
    return true;
  }

 private slots:
  void init() { bench_.reset(); }
  void cleanup() { bench_.reset(); }

  void eachFieldIsNamedByItsLabel_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("Simplified Chinese") << 1;
    QTest::newRow("English") << 2;
    QTest::newRow("Traditional Chinese") << 3;
  }
  void eachFieldIsNamedByItsLabel() {
    QFETCH(int, language);
    QList<QWidget*> windows;
    QVERIFY(startIn(language, windows));
    int fields = 0;
    for (QWidget* window : windows) {
      for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->buddy()) continue;
        ++fields;
        const QString words = withoutMnemonic(label->text());
        QVERIFY2(!words.isEmpty(), qPrintable(label->objectName()));
        QCOMPARE(spokenName(label->buddy()), words);
      }
    }
    // The settings form alone has some twenty labelled fields.
    QVERIFY(fields > 20);
  }

  // The fields named here were announced by their value or by another field's name.
  void fieldsThatWereMisnamed_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("squelch level") << 2 << "Tfunc/ComboBox2"
                                   << "Squelch level";
    QTest::newRow("auto power-off") << 2 << "Tfunc/ComboBox1"
                                    << "Auto power off";
    QTest::newRow("TX end code") << 2 << "Tfunc/Edit8"
                                 << "TX end code";
    QTest::newRow("TX end code, Chinese") << 1 << "Tfunc/Edit8"
                                          << "发射结束";
    QTest::newRow("password") << 2 << "Tfunc/Edit221"
                              << "Password";
    QTest::newRow("new password") << 2 << "Tfunc/Edit20"
                                  << "New password";
    QTest::newRow("new password, Chinese") << 1 << "Tfunc/Edit20"
                                           << "新密码";
    QTest::newRow("port button") << 2 << "TMainForm/ToolButton6"
                                 << "Port";
    QTest::newRow("port button, Traditional") << 3 << "TMainForm/ToolButton6"
                                              << "通訊埠";
    QTest::newRow("read button") << 1 << "TMainForm/ToolButton4"
                                 << "读频";
    QTest::newRow("band list") << 2 << "TMainForm/ComboBand"
                               << "Band";
    QTest::newRow("user name to write") << 2 << "Taddmessage/Edit8"
                                        << "User";
    QTest::newRow("fleet table") << 1 << "TFleetForm/fleetTable"
                                 << "批量写频";
    QTest::newRow("factory power level") << 2 << "TestForm/Edit402"
                                         << "高功率 高段";
    QTest::newRow("factory level") << 2 << "TestForm/Edit201"
                                   << "低电压提示电平";
  }
  void fieldsThatWereMisnamed() {
    QFETCH(int, language);
    QFETCH(QString, control);
    QFETCH(QString, name);
    QList<QWidget*> windows;
    QVERIFY(startIn(language, windows));
    const QString windowName = control.section('/', 0, 0);
    QObject* found = nullptr;
    for (QWidget* window : windows) {
      if (window->objectName() == windowName)
        found = window->findChild<QWidget*>(control.section('/', 1));
    }
    QVERIFY2(found, qPrintable(control));
    QCOMPARE(spokenName(found), name);
  }
};

QTEST_MAIN(AccessibilityTest)
#include "tst_Accessibility.moc"
