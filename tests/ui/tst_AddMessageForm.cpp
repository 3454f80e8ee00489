/*
 * Checks the Taddmessage window against the DeviceInfo it is built on, in both directions: values
 * set in the data have to appear in the boxes, and what the user enters has to arrive in the data.
 * The user name is entered by key, insertion, clipboard and input method, since each takes its own
 * way into the box. Every test gets a fresh pair of data and window.
 */
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "AddMessageForm.h"
#include "ChildWindow.h"
#include "info/DeviceInfo.h"

using q5::DeviceInfo;
using q5::Taddmessage;

namespace {

// Types each character as a key that produces it, also characters no keyboard layout of the
// test knows (QTest::keyClicks takes Latin-1 only).
void typeText(QWidget* widget, const QString& text) {
  // The event goes straight to the widget, so it needs no focus; the character travels only as the
  // event's text.
  for (const QChar character : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
    QCoreApplication::sendEvent(widget, &press);
  }
}

}  // namespace

class AddMessageFormTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    info = std::make_unique<DeviceInfo>();
    form = std::make_unique<Taddmessage>(*info);
  }
  void cleanup() {
    // The window was built on a reference to the data, so it goes first.
    form.reset();
    info.reset();
  }

  void boxesShowWhatTheRadioReported() {
    form->show();
    for (QLineEdit* box : {form->Edit1, form->Edit2, form->Edit3, form->Edit5, form->Edit9}) {
      QVERIFY(box->isVisible());
      QVERIFY(box->isReadOnly());
      QCOMPARE(box->text(), QString("--------"));
    }
    // The sale date stays hidden, yet its box still follows the data, as the last check shows.
    QVERIFY(!form->Edit4->isVisible());
    QVERIFY(!form->Label4->isVisible());
    info->band.setText("400-470MHz");
    info->saleDate.setText("2024-05-06 10:20");
    QCOMPARE(form->Edit2->text(), QString("400-470MHz"));
    QCOMPARE(form->Edit4->text(), QString("2024-05-06 10:20"));
  }

  // A name the radio holds with control characters shows them escaped; the data keeps them.
  void namesWithControlCharactersShowEscaped() {
    // The zero is appended as a QChar because it would end a string literal; the name has to
    // survive it and keep the B.
    const QString name = QString("A\x1B[2J") + QChar(0) + "B";
    info->storedUserName.setText(name);
    info->administrator.setText("us\ter");
    QCOMPARE(form->Edit9->text(), QString("A\\x1B[2J\\x00B"));
    QCOMPARE(form->Edit3->text(), QString("us\\ter"));
    QCOMPARE(info->storedUserName.text(), name);
    QCOMPARE(info->administrator.text(), QString("us\ter"));
  }

  void pastedUserNameLosesItsControlCharacters() {
    form->Edit8->setFocus();
    // insert() sends no key events, so a filter on key presses alone would let the tab and the
    // escape through.
    form->Edit8->insert("AB\tC\x1B");
    QCOMPARE(info->userNameToWrite.text(), QString("ABC"));
  }

  void userNameTakesSevenSevenBitCharacters_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("taken");
    QTest::newRow("letters, digits and spaces") << "Ann 7"
                                                << "Ann 7";
    QTest::newRow("eighth character refused") << "abcdefgh"
                                              << "abcdefg";
    // Each character is judged by itself: the refused ones on either side do not stop the "a"
    // between them.
    QTest::newRow("Chinese refused") << "张a三"
                                     << "a";
  }
  void userNameTakesSevenSevenBitCharacters() {
    QFETCH(QString, typed);
    QFETCH(QString, taken);
    typeText(form->Edit8, typed);
    QCOMPARE(form->Edit8->text(), taken);
    QCOMPARE(info->userNameToWrite.text(), taken);
  }

  void pastedUserNameLosesItsChineseCharacters() {
    QGuiApplication::clipboard()->setText("李Bob 四");
    form->Edit8->paste();
    // The space before the removed character stays, as nothing is trimmed.
    QCOMPARE(info->userNameToWrite.text(), QString("Bob "));
  }

  void userNameFromAnInputMethodLosesItsChineseCharacters() {
    // An input method commits its text in one event without a key press.
    QInputMethodEvent composed;
    composed.setCommitString("张Li");
    QCoreApplication::sendEvent(form->Edit8, &composed);
    QCOMPARE(info->userNameToWrite.text(), QString("Li"));
  }

  void writeUserReachesTheCore() {
    form->CheckBox2->click();
    QVERIFY(info->writeUserName.isChecked());
    // Now the other way round: a change in the data has to clear the box.
    info->writeUserName.setChecked(false);
    QVERIFY(!form->CheckBox2->isChecked());
  }

  void statusBarShowsTheAdministrator() {
    info->setStatusLine("管理员", "user");
    QCOMPARE(form->StatusText->objectName(), QString("StatusText"));
    QCOMPARE(form->StatusText->text(), QString("  管理员：user"));
  }

  void okClosesTheWindow() {
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->Button1->click();
    QVERIFY(!form->isVisible());
  }

  void okHidesTheChildWindowAndKeepsTheEntries() {
    QMdiArea area;
    // On the heap because the child window takes it over; the local area goes at the end of the
    // test, before cleanup() destroys the data.
    auto* content = new Taddmessage(*info);
    auto* child = new q5::ChildWindow(content);
    area.addSubWindow(child);
    area.show();
    child->showInFront();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QTest::keyClicks(content->Edit8, "Bob");
    content->Button1->click();
    QVERIFY(!child->isVisible());
    // Shown again, it is still the same form object, so the typed name has to be there.
    child->showInFront();
    QVERIFY(child->isVisible());
    QCOMPARE(content->Edit8->text(), QString("Bob"));
  }

 private:
  std::unique_ptr<DeviceInfo> info;
  std::unique_ptr<Taddmessage> form;
};

QTEST_MAIN(AddMessageFormTest)
#include "tst_AddMessageForm.moc"
