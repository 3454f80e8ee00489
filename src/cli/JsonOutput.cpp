/*
 * Builds the JSON objects for radios, write results, fleet counts and ports, and prints finished
 * objects. The builders only return values; callers merge them into a document with insertFields
 * or hand them to printJson. Where a band was not read, or a port has no number, stable name or
 * failure, the value is null; other empty texts stay empty strings.
 */
#include "JsonOutput.h"

#include <QJsonDocument>

#include "VerbRun.h"
#include "session/Session.h"

namespace q5::cli {

void printJson(const QJsonObject& object, bool oneLine) {
  QByteArray text =
      QJsonDocument(object).toJson(oneLine ? QJsonDocument::Compact : QJsonDocument::Indented);
  // Indented text from toJson ends with a line feed and compact text does not. Removing it hands
  // both forms to printDocumentLine alike.
  if (text.endsWith('\n')) text.chop(1);
  printDocumentLine(text);
}

void insertFields(QJsonObject& object, const QJsonObject& fields) {
  for (auto field = fields.constBegin(); field != fields.constEnd(); ++field)
    object.insert(field.key(), field.value());
}

QJsonObject deviceInfoJson(Session& session) {
  const DeviceInfo& info = session.deviceInfo;
  // A band that no exchange read shows dashes: null here.
  const QString band = info.band.text();
  // Only a text made wholly of dashes counts as unread: "---" has 3 dashes in 3 characters and
  // gives null, while "136-174" has 1 in 7 and is kept. Without the isEmpty test an empty band
  // would match as 0 of 0 and become null too.
  const bool unread = !band.isEmpty() && band.count(QLatin1Char('-')) == band.size();
  return {{"model", session.shell.modelList.text()},
          {"band", unread ? QJsonValue() : QJsonValue(band)},
          {"administrator", info.administrator.text()},
          {"salesDate", info.saleDate.text()},
          {"factoryDate", info.productionDate.text()},
          {"user", info.storedUserName.text()}};
}

QJsonObject writeResultJson(const ExchangeResult& result) {
  return {{"blocksWritten", int(result.written.size())},
          {"blocksToWrite", result.candidateBlocks},
          {"verified", result.verified},
          {"keptValues", QJsonArray::fromStringList(result.keptValues)},
          {"backup", result.backupPath}};
}

QJsonObject radioJson(const RadioRecord& record) {
  const RadioIdentity& identity = record.identity;
  // QJsonObject keeps its keys sorted, so the order written here is not the order printed.
  QJsonObject object{{"port", record.port},
                     {"device", record.device},
                     {"model", identity.model},
                     {"band", identity.band},
                     {"user", identity.user},
                     {"factoryDate", identity.factoryDate},
                     {"salesDate", identity.salesDate},
                     {"result", record.resultText()},
                     {"exitCode", record.exitCode},
                     {"blocksWritten", record.blocksWritten},
                     {"backup", record.backup}};
  // Without a message the key is absent, not empty, so a reader has to test for its presence.
  if (!record.message.isEmpty()) object.insert("message", record.message);
  return object;
}

QJsonObject tallyJson(const FleetTally& tally) {
  return {{"succeeded", tally.succeeded}, {"failed", tally.failed}, {"absent", tally.absent}};
}

namespace {

QJsonValue orNull(const QString& text) {
  return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

// These words are output that scripts compare, so they are kept apart from the enum's names:
// AccessDenied is "refused". None leaves the switch and gives null, as would a value with no case.
QJsonValue failureJson(PortFailure failure) {
  switch (failure) {
    case PortFailure::None:
      break;
    case PortFailure::Missing:
      return "missing";
    case PortFailure::AccessDenied:
      return "refused";
    case PortFailure::InUse:
      return "inUse";
    case PortFailure::Other:
      return "other";
  }
  return QJsonValue();
}

}  // namespace

QJsonArray portsJson(const QList<PortState>& states) {
  QJsonArray ports;
  for (const PortState& state : states) {
    // A port numbered 0 gives null. The reason is dropped whenever the port opens, whatever text
    // the state holds, while failure follows its own field and not ok. A state with port 0, not ok
    // and InUse gives port null, opens false, failure "inUse" and its reason.
    ports.append(QJsonObject{{"port", state.port == 0 ? QJsonValue() : QJsonValue(state.port)},
                             {"device", state.device},
                             {"stableName", orNull(state.stableName)},
                             {"opens", state.ok},
                             {"failure", failureJson(state.failure)},
                             {"reason", state.ok ? QJsonValue() : QJsonValue(state.reason)}});
  }
  return ports;
}

}  // namespace q5::cli
