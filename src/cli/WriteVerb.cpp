// q5ctl write: opens a channel file and writes it to the radio.

#include "ChannelFileStep.h"
#include "VerbRun.h"
#include "app/Session.h"
#include "info/DeviceInfo.h"

namespace q5::cli {

int runWrite(const QStringList& arguments) {
  VerbRun run(QStringLiteral("write"),
              QStringLiteral("Opens a channel file as Open would and writes its channels and "
                             "settings to the radio."));
  const QCommandLineOption input({QStringLiteral("i"), QStringLiteral("input")},
                                 QStringLiteral("The channel file to write (*.tr19)."),
                                 QStringLiteral("FILE"));
  const QCommandLineOption user(QStringLiteral("user"),
                                QStringLiteral("Also store this user name in the radio (up to "
                                               "7 characters)."),
                                QStringLiteral("NAME"));
  const QCommandLineOption newPassword(
      QStringLiteral("new-password"),
      QStringLiteral("Also set this new communication password (up to 12 digits)."),
      QStringLiteral("PW"));
  run.addOption(input);
  run.addOption(user);
  run.addOption(newPassword);
  if (!run.parse(arguments)) return run.exitCode();
  if (!run.parser().isSet(input)) {
    run.badUsage(QStringLiteral("write needs the channel file to write: -i FILE.tr19"));
    return run.exitCode();
  }
  if (!run.startSession()) return run.exitCode();

  Session& session = run.session();
  if (run.parser().isSet(user)) {
    const QString name = run.parser().value(user);
    for (const QChar c : name) {
      if (userNameKey(c) != c) {
        run.badUsage(
            QStringLiteral("--user: the character \"%1\" cannot be stored in the radio").arg(c));
        return run.exitCode();
      }
    }
    if (name.size() > DeviceInfo::kUserNameLength) {
      run.badUsage(QStringLiteral("--user: a user name is at most %1 characters")
                       .arg(DeviceInfo::kUserNameLength));
      return run.exitCode();
    }
    session.deviceInfo.Edit8.setText(name);
    session.deviceInfo.CheckBox2.setChecked(true);
  }
  if (run.parser().isSet(newPassword)) {
    const QString password = run.parser().value(newPassword);
    if (password.size() > session.functions.Edit20.maxLength()) {
      run.badUsage(QStringLiteral("--new-password: a password is at most %1 characters")
                       .arg(session.functions.Edit20.maxLength()));
      return run.exitCode();
    }
    // Characters the radio cannot hold are refused by the write before its first frame.
    session.functions.Edit20.setText(password);
    session.functions.CheckBox35.setChecked(true);
  }

  const FileStepResult opened = openChannelFile(session, run.parser().value(input));
  if (!opened.ok) {
    run.badUsage(opened.message);
    return run.exitCode();
  }
  if (!opened.message.isEmpty())
    printWarning(QStringLiteral("%1: %2").arg(run.parser().value(input), opened.message));
  if (!run.openPort() || !run.exchange(ExchangeKind::Write)) return run.exitCode();
  return ExitSuccess;
}

}  // namespace q5::cli
