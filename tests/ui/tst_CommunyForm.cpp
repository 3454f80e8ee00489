/*
 * Shows the port dialog over pseudo-terminals and checks its widgets against the shell it changes.
 * init() builds fresh terminals, a shell and a dialog, with ports 2 and 5 leading to live
 * terminals and the rest to paths that do not exist. Showing the dialog is what probes the ports,
 * so a test sets the shell's port or occupies a device first, then shows, clicks and compares.
 */
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

#include "CommunyForm.h"
#include "PseudoTerminal.h"
#include "link/QtSerialPortDevice.h"
#include "settings/ShellState.h"

using q5::ShellState;
using q5::Tcommuny;
using q5::test::PseudoTerminal;

namespace {

// Ports count from 1 but comButtons from 0, so COM5 is at(4). The result is in ascending order,
// which lets tests compare it with a plain list.
QList<int> enabledPorts(const Tcommuny& dialog) {
  QList<int> ports;
  for (int port = 1; port <= 16; ++port) {
    if (dialog.comButtons.at(port - 1)->isEnabled()) ports << port;
  }
  return ports;
}

// Double-clicks the list's entry; false when the list has no such entry.
bool activate(QListWidget* list, int row) {
  QListWidgetItem* item = list->item(row);
  if (!item) return false;
  // visualItemRect() answers in viewport coordinates, so the clicks must go to the viewport and
  // not to the list itself.
  const QPoint centre = list->visualItemRect(item).center();
  // A double click as the system delivers it: a press and release, then the double click.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
  return true;
}

}  // namespace

// The radio's cable is a pseudo-terminal behind COM2, another behind COM5; every other port
// stands for a device that does not exist.
class CommunyFormTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    cableA = std::make_unique<PseudoTerminal>();
    cableB = std::make_unique<PseudoTerminal>();
    spare = std::make_unique<PseudoTerminal>();
    if (!cableA->isValid() || !cableB->isValid() || !spare->isValid())
      QSKIP("no pseudo-terminals on this system");
    QVERIFY(missing.isValid());
    shell = std::make_unique<ShellState>();
    QMap<int, QString> absent;
    // filePath() only composes a name and creates nothing, so opening any of these fails as a
    // missing device. Ports 2 and 5 get such a saved path too.
    for (int port = 1; port <= 16; ++port) absent.insert(port, missing.filePath("tty%1").arg(port));
    shell->portMap().setSavedDevices(absent);
    // A device given for this run wins over the saved one, which makes 2 and 5 openable while
    // their saved paths stay missing.
    shell->portMap().setRunDevice(2, cableA->slave());
    shell->portMap().setRunDevice(5, cableB->slave());
    dialog = std::make_unique<Tcommuny>(*shell, ports);
    // The spare terminal is present but mapped to no port, so it is the one device the list box
    // should offer.
    present = {cableA->slave(), spare->slave()};
    dialog->setDeviceLister([this] { return present; });
  }
  void cleanup() {
    // The dialog goes first because it was built on the shell, whose port map in turn names the
    // terminals' devices.
    dialog.reset();
    shell.reset();
    cableA.reset();
    cableB.reset();
    spare.reset();
  }

  void aModalFixedDialogOnTop() {
    dialog->show();
    QVERIFY(dialog->isModal());
    QVERIFY(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
    for (int port = 1; port <= 16; ++port) {
      auto* button = dialog->GroupBox1->findChild<QRadioButton*>(QString("com%1").arg(port));
      QVERIFY(button);
      QCOMPARE(button, dialog->comButtons.at(port - 1));
    }
    QCOMPARE(dialog->com1, dialog->comButtons.first());
    QCOMPARE(dialog->com16, dialog->comButtons.last());
  }

  void onlyThePortsThatOpenAreEnabled() {
    dialog->show();
    QCOMPARE(enabledPorts(*dialog), (QList<int>{2, 5}));
    QRadioButton* com2 = dialog->comButtons.at(1);
    // mid(5) drops the leading "/dev/": a terminal at /dev/pts/3 is labelled "COM2  pts/3", while
    // the tool tip keeps the full path.
    QCOMPARE(com2->text(), "COM2  " + cableA->slave().mid(5));
    QCOMPARE(com2->toolTip(), cableA->slave());
    QRadioButton* com3 = dialog->comButtons.at(2);
    QVERIFY2(com3->toolTip().startsWith(missing.filePath("tty3") + "\n") &&
                 com3->toolTip().contains("does not exist"),
             qPrintable(com3->toolTip()));
  }

  void eachShowingProbesAgain() {
    dialog->show();
    dialog->hide();
    // The holder keeps COM5's device open until the test returns, so the second showing finds it
    // busy although the first could open it.
    q5::QtSerialPortDevice holder(cableB->slave());
    QVERIFY2(holder.open(), qPrintable(holder.errorString()));
    dialog->show();
    QCOMPARE(enabledPorts(*dialog), QList<int>{2});
    QVERIFY2(dialog->comButtons.at(4)->toolTip().contains("in use by another program"),
             qPrintable(dialog->comButtons.at(4)->toolTip()));
  }

  void choicesTakeEffectAtOnceAndStay() {
    dialog->show();
    dialog->comButtons.at(4)->click();
    QCOMPARE(shell->PortNumber(), 5);
    QCOMPARE(shell->portDevice(), cableB->slave());
    dialog->CheckBox1->click();
    QVERIFY(shell->SinglePortMode());
    // The shell already has both values before this click, so closing has nothing left to apply.
    dialog->button1->click();
    QVERIFY(!dialog->isVisible());

    dialog->show();
    QVERIFY(dialog->comButtons.at(4)->isChecked());
    QVERIFY(dialog->CheckBox1->isChecked());
    QCOMPARE(shell->PortNumber(), 5);
  }

  void theShellsPortIsShownEvenWhenItCannotBeOpened() {
    // Set before the showing, so that the dialog must take over a port it cannot open. It has to
    // check the disabled button and must not move the shell to a port that works.
    shell->setPortNumber(9);
    shell->setSinglePortMode(true);
    dialog->show();
    QVERIFY(dialog->comButtons.at(8)->isChecked());
    QVERIFY(!dialog->comButtons.at(8)->isEnabled());
    QVERIFY(dialog->CheckBox1->isChecked());
    QCOMPARE(shell->PortNumber(), 9);
  }

  void whyPortsAreDisabledIsReadInTheDialog() {
    shell->setPortNumber(3);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QLabel* reasons = dialog->Label3;
    QVERIFY(reasons->isVisible());
    QVERIFY(dialog->rect().contains(reasons->geometry()));
    // Neighbours 3 and 4 are listed singly, while the run from 6 to 16 is joined by a dash. The
    // selected port, COM3, gets a further line with its full reason.
    const QString missingPorts = "COM1, COM3, COM4, COM6\u2013COM16: not present.";
    QCOMPARE(reasons->text(), missingPorts + "\nCOM3: " + missing.filePath("tty3") +
                                  " does not exist: check that the "
                                  "cable is plugged in and that the port is the right one.");

    // COM2 opens, so selecting it removes the line about the selected port and leaves the summary.
    dialog->comButtons.at(1)->click();
    QCOMPARE(reasons->text(), missingPorts);

    dialog->hide();
    q5::QtSerialPortDevice holder(cableB->slave());
    QVERIFY2(holder.open(), qPrintable(holder.errorString()));
    dialog->show();
    // COM2 is still selected, so busy COM5 gets just its short reason, placed before the missing
    // ports.
    QCOMPARE(reasons->text(), "COM5: in use by another program.\n" + missingPorts);
  }

  void anUnmappedDeviceIsListedAndChoosingItMapsIt() {
    shell->setPortNumber(3);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QCOMPARE(dialog->ListBox1->count(), 1);
    QCOMPARE(dialog->ListBox1->item(0)->text(), spare->slave());
    QVERIFY(dialog->ListBox1->isVisible());

    // The chosen device goes to the selected port, 3. That port has no device for this run, so the
    // saved one takes effect at once and the port becomes enabled without another showing.
    QVERIFY(activate(dialog->ListBox1, 0));
    QCOMPARE(shell->portMap().savedDevices().value(3), spare->slave());
    QCOMPARE(shell->portDevice(), spare->slave());
    QCOMPARE(enabledPorts(*dialog), (QList<int>{2, 3, 5}));
    QCOMPARE(dialog->comButtons.at(2)->text(), "COM3  " + spare->slave().mid(5));
    // The spare terminal now belongs to COM3, so nothing unmapped remains and the list hides.
    QCOMPARE(dialog->ListBox1->count(), 0);
    QVERIFY(!dialog->ListBox1->isVisible());
    QVERIFY(!dialog->Label2->isVisible());
  }

  void choosingForAPortGivenForThisRunSaysSo() {
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // COM2 must be selected first, since activating an entry maps it to the selected port.
    dialog->comButtons.at(1)->click();
    QVERIFY(activate(dialog->ListBox1, 0));
    // The choice is saved for COM2, but the device given for this run stays in use. Label2 has to
    // name that device, or the choice would seem to have had no effect.
    QCOMPARE(shell->portDevice(), cableA->slave());
    QCOMPARE(shell->portMap().savedDevices().value(2), spare->slave());
    QVERIFY(dialog->Label2->isVisible());
    QVERIFY2(dialog->Label2->text().contains(cableA->slave()), qPrintable(dialog->Label2->text()));
  }

 private:
  q5::QtSerialPortFactory ports;
  // Shared by all tests of the run. No test may create tty1 to tty16 in it, or those ports would
  // no longer count as missing.
  QTemporaryDir missing;
  std::unique_ptr<PseudoTerminal> cableA;
  std::unique_ptr<PseudoTerminal> cableB;
  std::unique_ptr<PseudoTerminal> spare;
  std::unique_ptr<ShellState> shell;
  std::unique_ptr<Tcommuny> dialog;
  QStringList present;
};

QTEST_MAIN(CommunyFormTest)
#include "tst_CommunyForm.moc"
