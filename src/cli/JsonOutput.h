#pragma once

#include <QJsonArray>
#include <QJsonObject>

#include "fleet/FleetReport.h"
#include "link/PortSurvey.h"
#include "protocol/ExchangeRun.h"

namespace q5 {

class Session;

namespace cli {

// The JSON that --json and --json-lines print: objects whose "format" says "q5ctl/1", the
// fields the text lines give, numbers as numbers.

// One object on standard output: indented for --json, one line for --json-lines.
void printJson(const QJsonObject& object, bool oneLine);

// Puts each field of `fields` into `object`, replacing one of the same name.
void insertFields(QJsonObject& object, const QJsonObject& fields);

// The radio as printDeviceInfo shows it: model, band, administrator, salesDate, factoryDate,
// user.
QJsonObject deviceInfoJson(Session& session);

// A write or a restore: blocksWritten, blocksToWrite, verified, keptValues, backup.
QJsonObject writeResultJson(const ExchangeResult& result);

// One radio of a fleet: port, device, the identity, result, exitCode, blocksWritten, backup and,
// for a failure, message.
QJsonObject radioJson(const RadioRecord& record);

// A fleet's counts: succeeded, failed, absent.
QJsonObject tallyJson(const FleetTally& tally);

// Probed ports as q5ctl ports lists them: each one's port (null for a device given with --port),
// device, stableName, opens, failure ("missing", "refused", "inUse", "other") and reason (null
// when it opens).
QJsonArray portsJson(const QList<PortState>& states);

}  // namespace cli
}  // namespace q5
