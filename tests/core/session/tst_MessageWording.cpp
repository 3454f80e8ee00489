/*
 * Builds real messages and checks how they read as text. The data method provokes each one by a
 * failing call or hand-made input and stores the finished string beside a phrase it has to
 * contain. The test method puts each row through the same checks: the phrase, doubled punctuation
 * marks and repeated sentence openings. Messages are built while the table is filled, so the bench
 * and the temporary directory need not outlive the data method.
 */
#include <QRegularExpression>
#include <QtTest>

#include "ExchangeBench.h"
#include "file/ChannelCsv.h"
#include "radio/IdentityBlocks.h"
#include "session/ChannelFileCommands.h"
#include "session/CsvCommands.h"

using namespace q5;
using namespace q5::test;

namespace {

// A CSV list of one row with this receive frequency and offset.
QString csvRow(const QString& frequency, const QString& duplex, const QString& offset) {
  return "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,Mode\n1,A," + frequency +
         "," + duplex + "," + offset + ",,88.5,88.5,FM\n";
}

// Why the import refuses the list's first row.
QString csvRefusal(const QString& text) {
  CsvCellForms forms;
  forms.words.on = "ON";
  forms.words.off = "OFF";
  const Result<CsvImportPlan> plan = planChannelCsv(text, Channels(), forms);
  // A list refused as a whole gives its own text. If no row was refused, "(taken)" fails the
  // phrase check readably, where first() must not be called on an empty list.
  if (!plan) return plan.problem().text();
  return plan->refused.isEmpty() ? QString("(taken)") : plan->refused.first().reason;
}

// The opening words of a sentence that the message says elsewhere too ("nothing was written"),
// empty when there are none: a sentence, or its gist, is not said again.
QString repeatedWords(const QString& message) {
  static const QRegularExpression gap(QStringLiteral("[^\\w]+"));
  // White space has to follow the mark, so "435.125" and "none.csv" are not split.
  static const QRegularExpression end(QStringLiteral("(?<=[.!?\u3002])\\s+"));
  const QString words = message.toLower().split(gap, Qt::SkipEmptyParts).join(' ');
  for (const QString& sentence : message.split(end, Qt::SkipEmptyParts)) {
    const QString opening = sentence.toLower().split(gap, Qt::SkipEmptyParts).mid(0, 3).join(' ');
    // Two spaces mean three words; shorter sentences are passed over. The sentence itself counts
    // once, so "Nothing was written. The disk is full, so nothing was written." counts 2 and
    // returns "nothing was written".
    if (opening.count(' ') == 2 && words.count(opening) > 1) return opening;
  }
  return QString();
}

}  // namespace

// The messages that builders compose from parts: no part's mark is doubled by the next, no
// sentence is said twice, and each says what it is about.
class MessageWordingTest : public QObject {
  Q_OBJECT

  struct Bench : ExchangeBench {
    Bench() {
      exchange.setWriteSafety({});
      exchange.setBackupKeeper([](const RadioImage&, bool) {
        return Result<QString>(Problem("/backups: no space left on device"));
      });
    }
  };

 private slots:
  void composedMessagesReadAsSentences_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("says");
    QTemporaryDir dir;
    Bench bench;

    const Result<CsvImportPlan> missing = planCsvFile(bench.session, dir.filePath("none.csv"));
    QTest::newRow("CSV file not read") << missing.problem().text() << "none.csv was not read";
    QTest::newRow("CSV file placed at a line")
        << Problem("the cell is empty", "line 2").within("The CSV file a.csv was not read.").text()
        << "The CSV file a.csv was not read, line 2: the cell is empty.";
    // The target is a directory, so it cannot be opened as a file to write.
    const Result<int> exported = exportCsvFile(bench.session, dir.path());
    QTest::newRow("CSV file not written") << exported.problem().text() << "was not written: ";
    QTest::newRow("negative frequency")
        << csvRefusal(csvRow("-435.125", "", "0")) << "the Frequency \"-435.125\" is negative";
    // 435.125 - 500 = -64.875 MHz.
    QTest::newRow("offset below zero") << csvRefusal(csvRow("435.125", "-", "500"))
                                       << "the offset \"500\" puts the TX frequency below 0 MHz";
    QTest::newRow("password character")
        << passwordBlock("12a4").problem().what << "The new password holds \"a\"";
    OpenedFile opened;
    opened.markedCells = 2;
    QTest::newRow("open note, window") << openedMessage(opened) << "tooltips";
    const QString commandLine = openedMessage(opened, NoteFor::CommandLine);
    // A command line has no tooltips: a note that mentions them is cut to that one word, which
    // lacks the expected phrase and fails the row.
    QTest::newRow("open note, command line")
        << (commandLine.contains("tooltip") ? QString("tooltip") : commandLine)
        << "2 cells hold values the radio cannot take as they are.";
    // Channels lie 16 bytes apart from 0x4100, in two blocks of 8: 0x4110 is channel 2 and 0x4190
    // is channel 10.
    QTest::newRow("write stopped part way")
        << describeWritten({0x4110, 0x4118, 0x4190, 0x4198, 0x4080, 0x4088})
        << "Channels 2 and 10 and the function settings were written; the radio now holds part";
    QTest::newRow("write verified in part")
        << describeWholeWrite({0x4110, 0x4118, 0x4190}, {0x4190}, {0x4110})
        << "Read back as written: channel 10.";
    // Three full pairs make channels 1 to 3; 0x4130 comes without 0x4138, so only the frequencies
    // of channel 4 are named.
    QTest::newRow("run of channels")
        << describeWritten({0x4100, 0x4108, 0x4110, 0x4118, 0x4120, 0x4128, 0x4130})
        << "Channels 1 to 3 and the frequencies of channel 4 were written";

    const ExchangeResult backup = bench.run(ExchangeKind::Write);
    QTest::newRow("backup not saved") << backup.message << "so nothing was written";
  }
  void composedMessagesReadAsSentences() {
    QFETCH(QString, message);
    QFETCH(QString, says);
    QVERIFY2(message.contains(says), qPrintable(message));
    for (const char* doubled : {"..", ".,", ".:", ",.", ":.", ". .", ";."}) {
      // An ellipsis contains "..", so a message with one is exempt from this whole list of marks.
      QVERIFY2(!message.contains(QLatin1String(doubled)) || message.contains("..."),
               qPrintable(message));
    }
    QVERIFY2(repeatedWords(message).isEmpty(),
             qPrintable(repeatedWords(message) + " twice in: " + message));
  }
};

QTEST_GUILESS_MAIN(MessageWordingTest)
#include "tst_MessageWording.moc"
