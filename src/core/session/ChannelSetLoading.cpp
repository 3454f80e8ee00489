#include "session/ChannelSetLoading.h"

#include <QFileInfo>
#include <algorithm>
#include <optional>

#include "base/Wording.h"
#include "file/BackupFile.h"
#include "io/StandardStreams.h"
#include "lang/ChannelWords.h"
#include "lang/LanguageFile.h"
#include "protocol/FailureText.h"
#include "radio/ChannelRecord.h"
#include "radio/Codeplug.h"
#include "radio/MemoryMap.h"
#include "radio/RentalBlock.h"
#include "radio/SettingTable.h"
#include "radio/SettingsRecord.h"
#include "session/ChannelFileCommands.h"
#include "session/CsvCommands.h"
#include "session/Session.h"
#include "session/SettingsBinding.h"

namespace q5 {

namespace {

using namespace memorymap;

// QFileInfo::suffix() gives the text after the last dot, without the dot: "list.old.CSV" has the
// suffix "CSV", which matches "csv" here.
bool hasSuffix(const QString& path, const char* suffix) {
  return QFileInfo(path).suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
}

// The texts of the language the words should be in: its file, or the caller's texts while that
// is the caller's language or its file is missing; none while no language was ever loaded.
std::optional<LanguageTable> wordsTexts(const Session& like, int wordsLanguage) {
  if (wordsLanguage != like.shell.languageNumber()) {
    std::optional<LanguageTable> loaded =
        loadLanguageFile(languageBaseName(wordsLanguage), like.languageDirs());
    if (loaded) return loaded;
  }
  if (like.languageLoaded()) return like.texts();
  return std::nullopt;
}

// A side as it is read: its set, and the function settings that its settings lines and radio
// values come from, a model of its own that no window shows, with the lists of the language the
// words should be in.
struct SideReading {
  SideReading(const Session& like, int wordsLanguage) : functions(like.locale()) {
    const std::optional<LanguageTable> texts = wordsTexts(like, wordsLanguage);
    if (!texts) return;
    functions.rebuildLanguageLists(functionListsOf(*texts));
    words = displayWordsFrom(*texts);
  }

  ChannelSet set;
  FunctionSettings functions;
  DisplayWords words;
};

// A channel file as Open reads it, its words read as the caller's grid reads them.
Done readChannelFileInto(SideReading& side, const Session& like, const QString& path) {
  const Result<ChannelFileToOpen> read = readChannelFileToOpen(like, path);
  if (!read) return read.problem();
  if (!read->contents) return *read->left.leftAlone;
  for (int row = 1; row <= kChannelCount; ++row) {
    const ChannelLineCells& line = read->contents->channels[size_t(row - 1)];
    ChannelCells cells;
    std::copy(line.begin(), line.end(), cells.begin() + ChannelColumns::RxFrequencyColumn);
    side.set.channels[size_t(row - 1)] =
        channelOfCells(cells, like.channels.separator(), like.channels.words());
  }
  applySettingLines(side.functions, read->contents->settings);
  return {};
}

// A backup's blocks as a read shows them: a channel whose record the backup does not hold whole
// stays empty, and the settings count only when it holds all their blocks.
Done readBackupInto(SideReading& side, const QString& path) {
  const Result<Backup> backup = loadBackup(path);
  if (!backup) return backup.problem();
  const RadioImage& image = backup->image;
  FunctionSettings& functions = side.functions;
  const Codeplug codeplug =
      codeplugOf(image, {settingsListSizesOf(functions), int(functions.dtmfTiming.count())});
  for (int channel = 1; channel <= kChannelCount; ++channel) {
    if (!image.recordBytes(channelAddress(channel)).isEmpty())
      side.set.channels[size_t(channel - 1)] = codeplug.channels[size_t(channel - 1)];
  }
  side.set.carriesSettings =
      image.holds(SettingsBlockA) && image.holds(SettingsBlockB) && image.holds(RentalDtmfBlock);
  if (!side.set.carriesSettings) return {};
  showSettings(functions, *codeplug.settings);
  showRentalDtmf(functions, *codeplug.rental);
  return {};
}

// A CSV channel list, taken into an empty grid as an import would take it. A list with a row the
// import refuses is refused: its side would lack that channel.
Done readCsvInto(SideReading& side, const Session& like, const QString& path) {
  const Result<CsvImportPlan> plan = planCsvFile(like, path, Channels{});
  if (!plan) return plan.problem();
  if (!plan->refused.isEmpty()) {
    const CsvImportPlan::Refused& first = plan->refused.first();
    return Problem(wording(Wording::CsvRowRefused).arg(QString::number(first.line), first.reason));
  }
  side.set.channels = plan->channels;
  side.set.carriesCompander = plan->hasCompanderColumn;
  return {};
}

// The radio's values that no channel file line carries, as the settings show them.
QList<RadioOnlyValue> radioOnlyValuesOf(const FunctionSettings& functions,
                                        const DisplayWords& words) {
  const auto named = [](const char* key) { return capitalized(settingName(*settingWithKey(key))); };
  return {
      {capitalized(wording(Wording::RentalTimeName)), wording(Wording::CompareRentalTime)
                                                          .arg(functions.rentalDays.value())
                                                          .arg(functions.rentalHours.value())
                                                          .arg(functions.rentalMinutes.value())},
      {named("longPressTimeTenths"),
       wording(Wording::CompareSeconds).arg(functions.longPressTimeText.text())},
      {named("fanSwitch"), functions.fanSwitch.isChecked() ? words.on : words.off}};
}

}  // namespace

ChannelSet channelSetOf(const Session& session) {
  ChannelSet set;
  for (int channel = 1; channel <= kChannelCount; ++channel)
    set.channels[size_t(channel - 1)] = session.channels.channel(channel);
  set.settings = collectChannelFile(session).settings;
  return set;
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
  const QString name = shownPath(path, FileUse::Read, QFileInfo(path).fileName());
  const auto refused = [&](const Problem& problem) {
    return Problem(wording(Wording::CompareNotRead).arg(name, problem.text()));
  };
  const auto isKind = [&kind](const char* suffix) {
    return kind.compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
  };
  SideReading side(like, wordsLanguage);
  Done read;
  if (isKind(kChannelFileSuffix)) {
    read = readChannelFileInto(side, like, path);
  } else if (isKind(kBackupFileSuffix)) {
    // The radio holds no column 12, so neither does its backup.
    side.set.carriesCompander = false;
    read = readBackupInto(side, path);
    if (read && side.set.carriesSettings)
      side.set.radioValues = radioOnlyValuesOf(side.functions, side.words);
  } else if (isKind(kCsvFileSuffix)) {
    // A channel list carries no settings.
    side.set.carriesSettings = false;
    read = readCsvInto(side, like, path);
  } else {
    read = Problem(wording(Wording::CompareNoChannelSet));
  }
  if (!read) return refused(read.problem());
  side.set.settings = settingLinesOf(side.functions);
  return side.set;
}

Result<FileComparison> compareWithFile(Session& session, const QString& path) {
  commitFrequencyEditor(session);
  const Result<ChannelSet> other = loadChannelSet(session, path, session.shell.languageNumber());
  if (!other) return other.problem();
  ChannelSet screen = channelSetOf(session);
  screen.carriesCompander = false;
  const QList<ChannelDifference> differences = compareChannelSets(screen, *other);
  QList<std::pair<int, int>> cells;
  for (const ChannelDifference& difference : differences) {
    if (!difference.isSetting()) cells.append({difference.column, difference.channel});
  }
  session.channels.markDifferences(cells);
  const QString name = QFileInfo(path).fileName();
  FileComparison comparison{
      wording(Wording::CompareTitle).arg(name),
      wording(Wording::CompareSides).arg(wording(Wording::CompareOnScreen), name),
      differenceLines(differences, session.channels.words(), session.channels.separator())};
  if (comparison.lines.isEmpty()) comparison.lines << wording(Wording::CompareSame);
  return comparison;
}

}  // namespace q5
