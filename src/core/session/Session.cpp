/*
 * Sets up the objects one run of the program shares, and keeps the current language's texts in
 * step across them. The constructor ties the link to the shell and the log, then startUp takes in
 * the settings and loads the first language. Each language load ends in applyLanguage, which
 * replaces the stored texts first and then passes them to the grid, the shell, the device line and
 * the lists. Changes made by loading or starting up run inside history.apart, so they leave no
 * undo step.
 */
#include "session/Session.h"

#include "controls/SystemLocale.h"
#include "lang/CaptionTable.h"
#include "lang/ChannelWords.h"
#include "session/ChannelFileCommands.h"
#include "session/ServiceProcedures.h"
#include "settings/ShellSettings.h"

namespace q5 {

namespace {

constexpr int kStartLongPressTenths = 15;
constexpr int kAdministratorLabelText = 159;
const char kAdministratorLabelDesignText[] = "管理员";

}  // namespace

// The locale is kept by reference and must outlive the session, while the port factory is owned
// and must not be null, since it is dereferenced below. messages_ starts from an empty table, so
// messages() can be called before a language loads.
Session::Session(const SystemLocale& locale, std::unique_ptr<PortFactory> ports, QObject* parent)
    : QObject(parent),
      channelEditor(channels),
      functions(locale),
      history(channels, channelEditor, functions, deviceInfo, shell),
      writeFactoryDate(calibration.writeProductionDate),
      locale_(locale),
      ports_(std::move(ports)),
      messages_(messageTextsFrom(LanguageTable())),
      languageDirs_(languageSearchDirs()) {
  // service_ keeps references to the members passed here. It is declared after them, so it is
  // destroyed before they are.
  service_ = std::make_unique<ServiceProcedures>(link, *ports_, shell, deviceInfo, calibration);
  channelEditor.setDecimalSeparator(locale.decimalSeparator());
  channels.setWords(words_, locale.decimalSeparator());
  channelEditor.setBandTextSource([this] { return shell.bandText(); });
  // The connection below reports only later changes, so the present mode is copied once by hand.
  link.setSinglePortMode(shell.SinglePortMode());
  link.setFrameSink(
      [this](QChar direction, const QString& text) { communicationLog.add(direction, text); });
  connect(&shell, &ShellState::singlePortModeChanged, &link, &SerialLink::setSinglePortMode);
  connect(&shell, &ShellState::languageReloadRequested, this, &Session::LoadLanguage);
  numberRows();
  history.reset();
}

// Defined here because the header only forward-declares ServiceProcedures, and unique_ptr needs
// the whole type to delete it.
Session::~Session() = default;

// An unknown key gives an empty string.
QString Session::caption(const QString& key) const {
  return captions_.value(key);
}

QString Session::caption(const QString& window, const QString& control) const {
  return caption(window + QLatin1Char('/') + control);
}

void Session::numberRows() {
  // Row 0 holds the column captions, so numbering starts at 1. Numbers are padded to two digits:
  // row 7 shows "07".
  for (int row = 1; row <= ChannelTable::kChannels; ++row)
    channels.setCell(ChannelTable::NumberColumn, row,
                     QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0')));
}

bool Session::LoadLanguage(int languageNumber) {
  const std::optional<LanguageTable> loaded =
      loadLanguageFile(languageBaseName(languageNumber), languageDirs_);
  // Returning before anything is assigned keeps the previous language whole when the load fails.
  if (!loaded) return false;
  history.apart([&] { applyLanguage(*loaded); });
  emit languageApplied();
  return true;
}

void Session::applyLanguage(const LanguageTable& loaded) {
  // Must be read before languageLoaded_ is set below, or the first language would never be
  // recognised.
  const bool firstLanguage = !languageLoaded_;
  texts_ = loaded;
  words_ = displayWordsFrom(texts_);
  messages_ = messageTextsFrom(texts_);
  languageLoaded_ = true;
  // The caption() calls below look in this hash, so it has to be filled before the headers and the
  // status text are set.
  captions_ = composeAllCaptions(texts_);

  for (int column = 0; column < ChannelTable::kColumns; ++column)
    channels.setCell(column, 0, caption(gridHeaderCaptionKey(column)));
  // A code page that no channel file can use stands in the status bar from the start, rather
  // than waiting for the first save.
  const QString codePageNotice = channelFileCodePageNotice(*this);
  shell.setStatusText(codePageNotice.isEmpty() ? caption(mainStatusCaptionKey()) : codePageNotice);
  deviceInfo.setStatusLine(texts_.text(kAdministratorLabelText), shell.AdministratorName());

  functions.rebuildLanguageLists(functionListsOf(texts_));
  channelEditor.setDisplayWords(words_);
  showChannelsInWords(firstLanguage);
}

void Session::showChannelsInWords(bool firstLanguage) {
  // Until a language gives the words, the grid keeps the words it is given as they are written;
  // the first language reads them as the values they are.
  const QChar separator = locale_.decimalSeparator();
  if (firstLanguage) {
    for (int row = 1; row <= ChannelTable::kChannels; ++row)
      channels.setChannel(row, channelOfCells(rowCells(channels, row), separator, words_));
  }
  // For a later language this is the only step: the channels stay as they are and the table just
  // gets new words.
  channels.setWords(words_, separator);
}

void Session::switchLanguage(int languageNumber) {
  shell.setLanguageNumber(languageNumber);
  // The number is read back from the shell, so the language loaded is the one the shell holds.
  LoadLanguage(shell.languageNumber());
}

void Session::startUp(const ShellSettings& settings) {
  history.apart([&] {
    shell.applySettings(settings);
    LoadLanguage(shell.languageNumber());
    // Without any language file the administrator line keeps the design's label.
    if (!languageLoaded_)
      deviceInfo.setStatusLine(QString::fromUtf8(kAdministratorLabelDesignText),
                               shell.AdministratorName());
    shell.modelSelected();
    channelEditor.setCurrentCell(1, 1);
    functions.setLongPressTenths(kStartLongPressTenths);
    numberRows();
  });
  // Outside apart and last, so the history starts from the finished state.
  history.reset();
}

FunctionLists functionListsOf(const LanguageTable& texts) {
  const DisplayWords words = displayWordsFrom(texts);
  return {autoPowerOffEntries(words), transmitTimeoutEntries(words),
          voicePromptEntries(texts, words), keyFunctionEntries(texts, words)};
}

}  // namespace q5
