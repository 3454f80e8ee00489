// q5ctl write: opens a channel file and writes it to the radio.

#include "VerbRun.h"
#include "info/DeviceInfo.h"
#include "session/ChannelFileCommands.h"
#include "session/Session.h"

namespace q5::cli {

int runWrite(const QStringList& arguments) {
  VerbRun run(QStringLiteral("write"),
              QStringLiteral("Opens a channel file as Open would and writes its channels and "
                             "settings to the radio. By default the radio's blocks are first "
                             "kept as a backup file, only the blocks that differ are written, "
                             "and they are read back to verify them (exit code 4 when they "
                             "differ)."));
  const QCommandLineOption input({QStringLiteral("i"), QStringLiteral("input")},
                                 QStringLiteral("The channel file to write (*.tr19)."),
                                 QStringLiteral("FILE"));
  const QCommandLineOption user(QStringLiteral("user"),
                                QStringLiteral("Also store this user name in the radio (up to "
                                               "7 characters)."),
                                QStringLiteral("NAME"));
  const QCommandLineOption newPassword(
      QStringLiteral("new-password"),
      QStringLiteral("Also set this new communication password (up to 12 digits). As for "
                     "--password, - reads it from standard input (the second line when "
                     "--password is - too), and Q5_NEW_PASSWORD gives it without the option."),
      QStringLiteral("PW"));
  run.addOption(input);
  run.addOption(user);
  run.addOption(newPassword);
  run.addWriteSafetyOptions();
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
  std::optional<VerbRun::Secret> password;
  if (!run.readSecret(newPassword, "Q5_NEW_PASSWORD", password)) return run.exitCode();
  if (password) {
    if (password->value.size() > session.functions.Edit20.maxLength()) {
      run.badUsage(QStringLiteral("%1: a password is at most %2 characters")
                       .arg(password->source)
                       .arg(session.functions.Edit20.maxLength()));
      return run.exitCode();
    }
    // A password left in the environment must not change the radio's unnoticed.
    if (!run.parser().isSet(newPassword))
      printWarning(QStringLiteral("the new password is taken from %1").arg(password->source));
    // Characters the radio cannot hold are refused by the write before its first frame.
    session.functions.Edit20.setText(password->value);
    session.functions.CheckBox35.setChecked(true);
  }

  const QString path = run.parser().value(input);
  const Result<OpenedChannelFile> opened = openChannelFile(session, path);
  if (!opened.ok()) {
    run.badUsage(opened.problem().text());
    return run.exitCode();
  }
  // The main window says nothing of a file that Open leaves alone; here it is refused, with the
  // line that stops it.
  if (!opened->applied()) {
    run.badUsage(
        QStringLiteral("%1 %2: %3").arg(path, opened->leftAlone->where, opened->leftAlone->what));
    return run.exitCode();
  }
  if (!opened->note.isEmpty()) printWarning(QStringLiteral("%1: %2").arg(path, opened->note));
  if (!run.openPort() || !run.exchange(ExchangeKind::Write)) return run.exitCode();
  return ExitSuccess;
}

}  // namespace q5::cli
