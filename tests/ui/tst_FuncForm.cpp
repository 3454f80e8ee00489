/*
 * Drives the Tfunc window with keys, clicks, pastes and spin steps, and checks that what it shows
 * and what FunctionSettings holds agree. Changes are made from either side: input to a control is
 * looked up in the settings object, and a value set there is looked up in the control. Both
 * objects are built anew for every test function and data row, so expected values may count on
 * starting values such as 0 rental minutes or a long press of 1.5.
 */
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>
#include <memory>

#include "FuncForm.h"
#include "controls/SystemLocale.h"
#include "edit/FunctionSettings.h"

using q5::FixedLocale;
using q5::FunctionLists;
using q5::FunctionSettings;
using q5::Tfunc;

namespace {

// The expected texts "1.5", "0.5" and "1.6" below are written with this decimal point, whatever
// the locale of the machine.
const FixedLocale kPointLocale('.', false);

}  // namespace

class FuncFormTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    // The settings come first because the form is built on a reference to them.
    settings = std::make_unique<FunctionSettings>(kPointLocale);
    form = std::make_unique<Tfunc>(*settings);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  }
  void cleanup() {
    // The form goes before the settings it refers to. The next init() replaces the settings first,
    // so a form left over here would outlive them.
    form.reset();
    settings.reset();
  }

  void passwordBoxesTakeDigitsStarAndHashMasked_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("taken");
    // Refused characters drop out one by one and the rest stay in order: a, Z and b go, leaving
    // 12#*9.
    QTest::newRow("current password, letters refused") << "Edit221"
                                                       << "1a2#Zb*9"
                                                       << "12#*9";
    QTest::newRow("new password, letters refused") << "Edit20"
                                                   << "x0*"
                                                   << "0*";
    QTest::newRow("at most twelve") << "Edit221"
                                    << "123456789012345"
                                    << "123456789012";
  }
  void passwordBoxesTakeDigitsStarAndHashMasked() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, taken);
    auto* edit = form->findChild<QLineEdit*>(box);
    QVERIFY(edit);
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), taken);
    // The mask is one star per character, so 12#*9 shows as five stars. A star is also a valid
    // character, hence the separate check of the real text above.
    QCOMPARE(edit->displayText(), QString(taken.size(), '*'));
    // Any name other than Edit221 selects the new password, so a row for a third box needs its own
    // case here.
    const q5::TextSetting& state =
        box == "Edit221" ? settings->currentPassword : settings->newPassword;
    QCOMPARE(state.text(), taken);
  }

  void dtmfCodeTakesDigitsAndAToD_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("taken");
    QTest::newRow("a becomes A") << "a"
                                 << "A";
    QTest::newRow("b to d become upper case") << "b*#c"
                                              << "B*#C";
    QTest::newRow("E refused") << "E"
                               << "";
    // D is a valid character, so only the limit of four can refuse it here.
    QTest::newRow("fifth character refused") << "1234D"
                                             << "1234";
  }
  void dtmfCodeTakesDigitsAndAToD() {
    QFETCH(QString, typed);
    QFETCH(QString, taken);
    // Emptied first, because typed keys add to the code already there and would run into the
    // four-character limit.
    settings->dtmfCode.setText("");
    QTest::keyClicks(form->Edit8, typed);
    QCOMPARE(form->Edit8->text(), taken);
    QCOMPARE(settings->dtmfCode.text(), taken);
  }

  void pastedTextPassesTheKeyFilter() {
    settings->dtmfCode.setText("");
    // A paste is filtered, not refused whole: e and X drop out and a becomes A, which leaves 1A#.
    QGuiApplication::clipboard()->setText("1eaX#");
    form->Edit8->paste();
    QCOMPARE(settings->dtmfCode.text(), QString("1A#"));
    QGuiApplication::clipboard()->setText("9pw8");
    form->Edit20->paste();
    QCOMPARE(settings->newPassword.text(), QString("98"));
  }

  void aCodeFromTheRadioIsShownAsItIs() {
    // A code read from a radio or a file is data: the box shows it, it never "corrects" it.
    settings->dtmfCode.setText("1e");
    // Typing would have refused the e, so this shows that the key filter does not run on values
    // set from the core.
    QCOMPARE(form->Edit8->text(), QString("1e"));
    QCOMPARE(settings->dtmfCode.text(), QString("1e"));
  }

  void rentalMinutesStepByTenAndCannotBeTyped() {
    QList<int> seen{form->UpDown10->value()};
    for (int step = 0; step < 6; ++step) {
      form->UpDown10->stepUp();
      seen << settings->rentalMinutes.value();
    }
    // The first value is read from the box, the other six from the settings. Five steps reach 50,
    // and the sixth stays there instead of wrapping to 0.
    QCOMPARE(seen, (QList<int>{0, 10, 20, 30, 40, 50, 50}));
    QCOMPARE(form->Edit15->text(), QString("50"));
    // With everything selected, an accepted 3 would replace the 50, so an unchanged value proves
    // the key was ignored.
    form->Edit15->selectAll();
    QTest::keyClicks(form->Edit15, "3");
    QCOMPARE(settings->rentalMinutes.value(), 50);
    QTest::keyClick(form->UpDown10, Qt::Key_Down);
    QCOMPARE(settings->rentalMinutes.value(), 40);
  }

  void rentalNumbersStopAtTheirMaximum_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("maximum");
    QTest::newRow("hours") << "UpDown9" << 23;
    QTest::newRow("days") << "UpDown8" << 255;
  }
  void rentalNumbersStopAtTheirMaximum() {
    QFETCH(QString, box);
    QFETCH(int, maximum);
    auto* spin = form->findChild<QSpinBox*>(box);
    QVERIFY(spin);
    const q5::UpDownSetting& state =
        box == "UpDown9" ? settings->rentalHours : settings->rentalDays;
    // For hours this sets 22; the first step gives 23 and the second must change nothing.
    spin->setValue(maximum - 1);
    spin->stepUp();
    spin->stepUp();
    QCOMPARE(state.value(), maximum);
    auto* edit = spin->findChild<QLineEdit*>();
    edit->selectAll();
    QTest::keyClicks(edit, QString::number(maximum + 7));
    // Typing 30 for hours or 262 for days may leave some of the digits in the box, so only the
    // upper bound is checked.
    QVERIFY(state.value() <= maximum);
  }

  void controlsAndCoreStayInStep() {
    form->ComboBox2->setCurrentIndex(7);
    QCOMPARE(settings->squelchLevel.index(), 7);
    settings->dtmfTiming.setIndex(0);
    QCOMPARE(form->ComboBox16->currentIndex(), 0);
    form->CheckBox35->click();
    QVERIFY(settings->writeNewPassword.isChecked());
    settings->powerOnTone.setChecked(false);
    QVERIFY(!form->CheckBox1->isChecked());
    settings->rentalDays.setValue(200);
    QCOMPARE(form->Edit13->text(), QString("200"));
  }

  void aLanguageChangeKeepsEverySelectedEntryNumber() {
    // The entry number has to survive the refilling of the lists, not the text: 5 becomes Power
    // and 9 becomes 4H.
    settings->p1LongPress.setIndex(5);
    settings->autoPowerOff.setIndex(9);
    FunctionLists english;
    english.autoPowerOff = QStringList{"OFF", "10M", "20M", "30M", "40M", "50M", "60M", "90M",
                                       "2H",  "4H",  "6H",  "8H",  "10H", "12H", "14H", "16H"};
    english.timeOut = QStringList{"OFF", "10", "20", "30",  "40",  "50", "60",
                                  "70",  "80", "90", "100", "110", "120"};
    english.voicePrompt = QStringList{"OFF", "Chinese", "English"};
    english.keyFunctions =
        QStringList{"OFF", "Monitor", "Scan", "Alarm", "Comp", "Power", "Scramble", "fan"};
    settings->rebuildLanguageLists(english);
    QCOMPARE(form->ComboBox27->count(), 8);
    QCOMPARE(form->ComboBox27->currentIndex(), 5);
    QCOMPARE(form->ComboBox27->currentText(), QString("Power"));
    QCOMPARE(form->ComboBox1->count(), 16);
    QCOMPARE(form->ComboBox1->currentText(), QString("4H"));
  }

  void longPressTimeIsHeldButNotShown() {
    for (QWidget* hidden :
         std::initializer_list<QWidget*>{form->Label10, form->Edit1, form->UpDown1})
      QVERIFY(!hidden->isVisible());
    QCOMPARE(form->Edit1->text(), QString("1.5"));
    // The arrows count tenths, so 15 stands for the text 1.5.
    QCOMPARE(form->UpDown1->value(), 15);
  }

  void deactivationNormalisesTheLongPressTime_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::newRow("shortest form") << "1.50"
                                   << "1.5" << 15;
    // 0.2 lies below the minimum of 0.5, so both the text and the position in tenths move up to
    // it.
    QTest::newRow("raised to half a second") << "0.2"
                                             << "0.5" << 5;
  }
  void deactivationNormalisesTheLongPressTime() {
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, position);
    settings->longPressTimeText.setText(typed);
    // Called directly, so the test does not depend on the window system moving the focus away.
    form->FormDeactivate();
    QCOMPARE(form->Edit1->text(), text);
    QCOMPARE(form->UpDown1->value(), position);
  }

  void longPressArrowsWriteTheText() {
    form->UpDown1->stepUp();
    QCOMPARE(settings->longPressTimeTenths.value(), 16);
    QCOMPARE(settings->longPressTimeText.text(), QString("1.6"));
  }

 private:
  // Declared before the form so that it is destroyed after it, since members go in reverse order.
  std::unique_ptr<FunctionSettings> settings;
  std::unique_ptr<Tfunc> form;
};

QTEST_MAIN(FuncFormTest)
#include "tst_FuncForm.moc"
