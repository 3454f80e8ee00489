#include <QtTest>

#include "io/StandardStreams.h"

using q5::FileUse;

// How messages name a file: "-" is standard input or output only where the command line lets it
// stand for them; in the windows it is a file name like any other.
class ShownPathTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { q5::letDashNameStandardStreams(false); }

  void namesTheStreamsOnlyWhereDashStandsForThem_data() {
    QTest::addColumn<bool>("dashIsStream");
    QTest::addColumn<QString>("path");
    QTest::addColumn<FileUse>("use");
    QTest::addColumn<QString>("shown");  // as the caller would show a file
    QTest::addColumn<QString>("name");
    QTest::newRow("read from -") << true << "-" << FileUse::Read << ""
                                 << "standard input";
    QTest::newRow("saved to -") << true << "-" << FileUse::Saved << ""
                                << "standard output";
    QTest::newRow("- as a file name") << true << "-" << FileUse::Read << "-"
                                      << "standard input";
    QTest::newRow("- in a window") << false << "-" << FileUse::Read << ""
                                   << "-";
    QTest::newRow("a file") << true << "/tmp/a.tr19" << FileUse::Read << ""
                            << "/tmp/a.tr19";
    QTest::newRow("a file as shown") << true << "/tmp/a.tr19" << FileUse::Saved << "a.tr19"
                                     << "a.tr19";
    QTest::newRow("a file named --") << true << "--" << FileUse::Read << ""
                                     << "--";
  }
  void namesTheStreamsOnlyWhereDashStandsForThem() {
    QFETCH(bool, dashIsStream);
    QFETCH(QString, path);
    QFETCH(FileUse, use);
    QFETCH(QString, shown);
    QFETCH(QString, name);
    q5::letDashNameStandardStreams(dashIsStream);
    QCOMPARE(q5::shownPath(path, use, shown), name);
  }
};

QTEST_GUILESS_MAIN(ShownPathTest)
#include "tst_ShownPath.moc"
