#include "JsonOutput.h"

#include <QJsonDocument>

#include "VerbRun.h"
#include "session/Session.h"

namespace q5::cli {

void printJson(const QJsonObject& object, bool oneLine) {
  QByteArray text =
      QJsonDocument(object).toJson(oneLine ? QJsonDocument::Compact : QJsonDocument::Indented);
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
  if (!record.message.isEmpty()) object.insert("message", record.message);
  return object;
}

QJsonObject tallyJson(const FleetTally& tally) {
  return {{"succeeded", tally.succeeded}, {"failed", tally.failed}, {"absent", tally.absent}};
}

}  // namespace q5::cli
