// q5ctl info: asks the radio who and what it is.

#include "JsonOutput.h"
#include "VerbRun.h"

namespace q5::cli {

namespace {

// The steps stop at the first failure, so no port is opened for wrong arguments. After a failure
// the document has no "radio" field.
int identify(VerbRun& run, const QStringList& arguments) {
  if (!run.parse(arguments) || !run.startSession() || !run.openPort() ||
      !run.exchange(ExchangeKind::Identify))
    return run.exitCode();
  printDeviceInfo(run.session());
  run.document().insert("radio", deviceInfoJson(run.session()));
  return ExitSuccess;
}

}  // namespace

int runInfo(const QStringList& arguments) {
  VerbRun run(QStringLiteral("info"),
              QStringLiteral("Reads the radio's identification (model, administrator, dates, "
                             "user) and prints it. The band is read by read only."));
  run.addJsonOptions();
  // Keeping the steps in identify lets its early returns all reach this one call of finish.
  return run.finish(identify(run, arguments));
}

}  // namespace q5::cli
