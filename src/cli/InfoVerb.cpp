// q5ctl info: asks the radio who and what it is.

#include "VerbRun.h"

namespace q5::cli {

int runInfo(const QStringList& arguments) {
  VerbRun run(QStringLiteral("info"),
              QStringLiteral("Reads the radio's identification (model, administrator, dates, "
                             "user) and prints it. The band is read by read only."));
  if (!run.parse(arguments) || !run.startSession() || !run.openPort() ||
      !run.exchange(ExchangeKind::Identify))
    return run.exitCode();
  printDeviceInfo(run.session());
  return ExitSuccess;
}

}  // namespace q5::cli
