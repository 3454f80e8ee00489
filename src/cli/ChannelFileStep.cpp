/*
 * Turns the results of the session's channel file commands into a success flag and a message for
 * the command line. Checking and saving pass both on unchanged. Opening does too, except for an
 * ignored file, which is read a second time to find the line that stopped it.
 */
#include "ChannelFileStep.h"

#include <QFile>

#include "session/ChannelFileCommands.h"
#include "session/Session.h"

namespace q5::cli {

namespace {

// Why Open left a file alone, which the program does without a word.
QString whyIgnored(const Session& session, const QString& path) {
  QFile in(path);
  // The file may have gone or become unreadable since openChannelFile looked at it; the system's
  // error is then the answer.
  if (!in.open(QIODevice::ReadOnly)) return QStringLiteral("%1: %2").arg(path, in.errorString());
  // Reading one byte past the limit bounds the memory used and still tells a file of exactly the
  // limit from a longer one.
  const ChannelFileRead read =
      readChannelFile(in.read(kMaxChannelFileBytes + 1), session.shell.codePage());
  if (read.status == ChannelFileRead::Status::NotChannelFile) {
    return QStringLiteral("%1 line %2: not a channel file; its first line must be \"%3\"")
        .arg(path)
        .arg(kHeaderLine)
        .arg(QLatin1String(kChannelFileHeader));
  }
  return QStringLiteral(
             "%1 line %2: the model \"%3\" at position %4 is not a model of this "
             "program (%5)")
      .arg(path)
      .arg(kModelLine)
      .arg(read.contents.modelText)
      .arg(read.contents.modelIndex)
      .arg(session.shell.ComboBox11.entries().join(QStringLiteral(", ")));
}

}  // namespace

FileStepResult checkChannelFileOutput(const Session& session, const QString& path) {
  const ChannelFileResult result = checkChannelFileSave(session, path);
  return {result.done(), result.message};
}

FileStepResult saveChannelFile(Session& session, const QString& path) {
  // The q5:: is needed: an unqualified call would also find this function, which has the same name
  // and takes the same arguments.
  const ChannelFileResult result = q5::saveChannelFile(session, path);
  return {result.done(), result.message};
}

FileStepResult openChannelFile(Session& session, const QString& path) {
  const ChannelFileResult result = q5::openChannelFile(session, path);
  switch (result.status) {
    case ChannelFileResult::Status::Done:
      return {true, result.message};
    case ChannelFileResult::Status::Ignored:
      return {false, whyIgnored(session, path)};
    case ChannelFileResult::Status::Failed:
      break;
  }
  return {false, result.message};
}

}  // namespace q5::cli
