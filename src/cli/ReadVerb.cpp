// q5ctl read: reads the radio and saves what it holds as a channel file.

#include "VerbRun.h"
#include "session/ChannelFileCommands.h"
#include "session/Session.h"

namespace q5::cli {

int runRead(const QStringList& arguments) {
  VerbRun run(QStringLiteral("read"),
              QStringLiteral("Reads the radio and saves its channels and settings to a channel "
                             "file, as Save would. Prints the device information."));
  const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                  QStringLiteral("The channel file to save (*.tr19)."),
                                  QStringLiteral("FILE"));
  run.addOption(output);
  if (!run.parse(arguments)) return run.exitCode();
  if (!run.parser().isSet(output)) {
    run.badUsage(QStringLiteral("read needs the channel file to save: -o FILE.tr19"));
    return run.exitCode();
  }
  if (!run.startSession()) return run.exitCode();
  // A file that cannot be saved is refused before the radio is read, not after.
  const QString path = run.parser().value(output);
  const Done savable = checkChannelFileSave(run.session(), path);
  if (!savable.ok()) {
    run.badUsage(savable.problem().text() + QStringLiteral(" The radio was not read."));
    return run.exitCode();
  }
  if (!run.openPort() || !run.exchange(ExchangeKind::Read)) return run.exitCode();

  printDeviceInfo(run.session());
  const Done saved = saveChannelFile(run.session(), path);
  if (!saved.ok()) {
    run.badUsage(QStringLiteral("the radio was read but not saved: ") + saved.problem().text());
    return run.exitCode();
  }
  return ExitSuccess;
}

}  // namespace q5::cli
