#include "session/ChannelSetLoading.h"

#include <QFileInfo>

#include "base/Wording.h"
#include "file/BackupFile.h"
#include "link/PortFactory.h"
#include "protocol/ExchangeRun.h"
#include "protocol/FailureText.h"
#include "radio/MemoryMap.h"
#include "radio/SettingTable.h"
#include "session/ChannelFileCommands.h"
#include "session/CsvCommands.h"
#include "session/ImageBinding.h"
#include "session/Session.h"

namespace q5 {

namespace {

using namespace memorymap;

bool hasSuffix(const QString& path, const char* suffix) {
  return QFileInfo(path).suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
}

// A session that no window shows and no port reaches, started as `like` is.
std::unique_ptr<Session> scratchSession(const Session& like) {
  auto session = std::make_unique<Session>(like.locale(), std::make_unique<MemoryPortFactory>());
  session->setLanguageDirs(like.languageDirs());
  ShellSettings settings = like.shell.collectSettings();
  settings.codePage = like.shell.codePage();
  session->startUp(settings);
  return session;
}

Done readBackupInto(Session& session, const QString& path, bool& carriesSettings) {
  const Result<Backup> backup = loadBackup(path);
  if (!backup) return backup.problem();
  const RadioImage& image = backup->image;
  QList<quint16> order;
  for (const quint16 address : backupBlocks()) {
    if (image.holds(address)) order << address;
  }
  showReadImage(session, image, order);
  carriesSettings =
      image.holds(SettingsBlockA) && image.holds(SettingsBlockB) && image.holds(RentalDtmfBlock);
  return {};
}

// A CSV channel list, taken into the scratch session's empty grid as an import would take it. A
// list with a row the import refuses is refused: its side would lack that channel. Gives whether
// the list carries the compander/scrambler column.
Result<bool> readCsvInto(Session& session, const QString& path) {
  const Result<CsvImportPlan> plan = planCsvFile(session, path);
  if (!plan) return plan.problem();
  if (!plan->refused.isEmpty()) {
    const CsvImportPlan::Refused& first = plan->refused.first();
    return Problem(wording(Wording::CsvRowRefused).arg(QString::number(first.line), first.reason));
  }
  applyCsvImport(session, *plan, path);
  return plan->hasCompanderColumn;
}

// What the session shows of the radio's values that no channel file line carries.
QList<RadioOnlyValue> radioOnlyValuesOf(const Session& session) {
  const FunctionSettings& functions = session.functions;
  const auto named = [](const char* key) { return capitalized(settingName(*settingWithKey(key))); };
  return {
      {capitalized(wording(Wording::RentalTimeName)), wording(Wording::CompareRentalTime)
                                                          .arg(functions.rentalDays.value())
                                                          .arg(functions.rentalHours.value())
                                                          .arg(functions.rentalMinutes.value())},
      {named("longPressTimeTenths"),
       wording(Wording::CompareSeconds).arg(functions.longPressTimeText.text())},
      {named("fanSwitch"),
       functions.fanSwitch.isChecked() ? session.words().on : session.words().off}};
}

}  // namespace

ChannelSet channelSetOf(const Session& session) {
  return channelSetOf(collectChannelFile(session));
}

bool isChannelSetFile(const QString& path) {
  return hasSuffix(path, kChannelFileSuffix) || hasSuffix(path, kBackupFileSuffix) ||
         hasSuffix(path, kCsvFileSuffix);
}

Result<ChannelSet> loadChannelSet(const Session& like, const QString& path, int wordsLanguage) {
  return loadChannelSet(like, path, QFileInfo(path).suffix(), wordsLanguage);
}

Result<ChannelSet> loadChannelSet(const Session& like, const QString& path, const QString& kind,
                                  int wordsLanguage) {
  const QString name = QFileInfo(path).fileName();
  const auto refused = [&](const Problem& problem) {
    return Problem(wording(Wording::CompareNotRead).arg(name, problem.text()));
  };
  std::unique_ptr<Session> session = scratchSession(like);
  bool carriesCompander = true;
  bool carriesSettings = true;
  bool carriesRadioValues = false;
  const auto isKind = [&kind](const char* suffix) {
    return kind.compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
  };
  if (isKind(kChannelFileSuffix)) {
    const Result<OpenedChannelFile> opened = openChannelFile(*session, path);
    if (!opened) return refused(opened.problem());
    if (opened->leftAlone) return refused(*opened->leftAlone);
  } else if (isKind(kBackupFileSuffix)) {
    // The radio holds no column 12, so neither does its backup.
    carriesCompander = false;
    const Done read = readBackupInto(*session, path, carriesSettings);
    if (!read) return refused(read.problem());
    carriesRadioValues = carriesSettings;
  } else if (isKind(kCsvFileSuffix)) {
    // A channel list carries no settings.
    carriesSettings = false;
    const Result<bool> read = readCsvInto(*session, path);
    if (!read) return refused(read.problem());
    carriesCompander = *read;
  } else {
    return refused(Problem(wording(Wording::CompareNoChannelSet)));
  }
  if (wordsLanguage != session->shell.languageNumber()) session->LoadLanguage(wordsLanguage);
  ChannelSet set = channelSetOf(*session);
  set.carriesCompander = carriesCompander;
  set.carriesSettings = carriesSettings;
  if (carriesRadioValues) set.radioValues = radioOnlyValuesOf(*session);
  return set;
}

Result<FileComparison> compareWithFile(Session& session, const QString& path) {
  commitFrequencyEditor(session);
  const Result<ChannelSet> other = loadChannelSet(session, path, session.shell.languageNumber());
  if (!other) return other.problem();
  ChannelSet screen = channelSetOf(session);
  screen.carriesCompander = false;
  const QList<ChannelDifference> differences = compareChannelSets(screen, *other, session.words());
  QList<std::pair<int, int>> cells;
  for (const ChannelDifference& difference : differences) {
    if (!difference.isSetting()) cells.append({difference.column, difference.channel});
  }
  session.channels.markDifferences(cells);
  const QString name = QFileInfo(path).fileName();
  FileComparison comparison{
      wording(Wording::CompareTitle).arg(name),
      wording(Wording::CompareSides).arg(wording(Wording::CompareOnScreen), name),
      differenceLines(differences)};
  if (comparison.lines.isEmpty()) comparison.lines << wording(Wording::CompareSame);
  return comparison;
}

}  // namespace q5
