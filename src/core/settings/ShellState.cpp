/*
 * Keeps the main window's state and announces changes through signals. The setters return early
 * when nothing changes, so a handler that sets the same value again does not start a loop.
 * applySettings spreads a ShellSettings over the members at start-up, and collectSettings gathers
 * the same values back for saving. The model's identifier and caption are not part of that
 * exchange: they follow from modelSelected.
 */
#include "settings/ShellState.h"

#include <QFileInfo>

namespace q5 {

namespace {

// The caption and status line before start-up has set them, and while no language file is
// present.
const QString kDesignCaption = QStringLiteral("Q5_TS");
const QString kDesignStatusText = QStringLiteral("     Q5");

}  // namespace

QString modelIdHexFor(int modelIndex) {
  if (modelIndex != 0 && modelIndex != 1) return {};
  // For model 0 the result is 54522D785A09FF06: five bytes of text and three of number, two hex
  // digits each.
  QByteArray id("TR-xZ");
  id.append(char(modelIndex == 0 ? 0x09 : 0x08));
  id.append(char(0xFF));
  id.append(char(0x06));
  return QString::fromLatin1(id.toHex().toUpper());
}

ShellState::ShellState(QObject* parent)
    : QObject(parent),
      modelList(QStringList{QStringLiteral("SKIF")}, 0),
      bandList(QStringList{QString::fromLatin1(ShellSettings::kDefaultBand),
                           QStringLiteral("400-430MHz")},
               0),
      caption_(kDesignCaption),
      statusText_(kDesignStatusText),
      handshakeWord_(QString::fromLatin1(ShellSettings::kDefaultHandshake)) {}

void ShellState::setPortNumber(int port) {
  if (!PortMap::isPortNumber(port) || port == portNumber_) return;
  portNumber_ = port;
  emit portNumberChanged(port);
}

void ShellState::setSinglePortMode(bool on) {
  // Compares the mode, not the copy: with a copy of 5 the mode is off, so switching it off returns
  // here and 5 is kept.
  if (on == SinglePortMode()) return;
  singlePortModeCopy_ = on ? 1 : 0;
  emit singlePortModeChanged(on);
}

void ShellState::setLanguageNumber(int number) {
  if (number < 1 || number > 3 || number == languageNumber_) return;
  languageNumber_ = number;
  emit languageNumberChanged(number);
}

void ShellState::setBackupBeforeWrite(bool on) {
  if (on == backup_) return;
  backup_ = on;
  emit backupBeforeWriteChanged(on);
}

void ShellState::setVerifyAfterWrite(bool on) {
  if (on == verify_) return;
  verify_ = on;
  emit verifyAfterWriteChanged(on);
}

void ShellState::setCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  emit captionChanged(caption);
}

void ShellState::setFileCaption() {
  // With the first model and band of a new ShellState this gives "SKIF   [400-470MHz]".
  setCaption(modelList.text() + QStringLiteral("   [") + bandList.text() + QLatin1Char(']'));
}

void ShellState::setStatusText(const QString& text) {
  if (text == statusText_) return;
  statusText_ = text;
  emit statusTextChanged(text);
}

void ShellState::addRecentFile(const QString& path) {
  // A relative path is resolved against the current directory, so the entry still holds if that
  // directory changes later. Symbolic links are not followed, so two names of one file are two
  // entries.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QStringList files = recentFiles_;
  // Removing before prepending moves a known file to the front instead of listing it twice.
  files.removeAll(absolute);
  files.prepend(absolute);
  while (files.size() > ShellSettings::kRecentFiles) files.removeLast();
  // Opening the file that is already first gives the same list, and no signal.
  if (files == recentFiles_) return;
  recentFiles_ = files;
  emit recentFilesChanged();
}

void ShellState::removeRecentFile(const QString& path) {
  // The path is compared as given, not made absolute as in addRecentFile, so callers must pass an
  // entry as recentFiles() holds it.
  if (recentFiles_.removeAll(path) > 0) emit recentFilesChanged();
}

void ShellState::modelSelected() {
  const QString hex = modelIdHexFor(modelList.index());
  if (!hex.isEmpty() && hex != modelIdHex_) {
    modelIdHex_ = hex;
    emit modelIdHexChanged(hex);
  }
  // Sent even when the identifier stayed the same. The caption comes after it, so a caption set by
  // a directly connected slot is replaced by the model's text.
  emit languageReloadRequested(languageNumber_);
  setCaption(modelList.text());
}

void ShellState::applySettings(const ShellSettings& settings) {
  // A port outside the valid range leaves the present one in place.
  setPortNumber(settings.port);
  const bool wasOn = SinglePortMode();
  // Assigned directly, since setSinglePortMode would reduce the stored number to 1 or 0. The
  // signal still follows the mode: going from 0 to 5 is silent, from 0 to 1 is not.
  singlePortModeCopy_ = settings.singlePortModeCopy;
  if (SinglePortMode() != wasOn) emit singlePortModeChanged(SinglePortMode());
  modelList.setIndex(settings.modelIndex);
  setLanguageNumber(settings.language);
  // The stored index counts into the stored list, so the entries must be in place before it is
  // set.
  bandList.setEntries(settings.bands);
  bandList.setIndex(settings.bandIndex);
  // The word, code page, factory flag and watts have no change signal; whoever uses them must read
  // them after this call.
  handshakeWord_ = settings.handshakeWord;
  codePage_ = settings.codePage;
  factory_ = settings.factory;
  csvWatts_[0] = settings.csvHighWatts;
  csvWatts_[1] = settings.csvMidWatts;
  csvWatts_[2] = settings.csvLowWatts;
  setBackupBeforeWrite(settings.backup);
  setVerifyAfterWrite(settings.verify);
  portMap_.setSavedDevices(settings.portDevices);
  // A longer list loses its tail, the oldest files. The signal is sent even when the list is the
  // same as before.
  recentFiles_ = settings.recentFiles.mid(0, ShellSettings::kRecentFiles);
  emit recentFilesChanged();
}

ShellSettings ShellState::collectSettings() const {
  ShellSettings settings;
  settings.port = portNumber_;
  settings.singlePortModeCopy = singlePortModeCopy_;
  settings.modelIndex = modelList.index();
  settings.language = languageNumber_;
  settings.bands = bandList.entries();
  settings.bandIndex = bandList.index();
  settings.handshakeWord = handshakeWord_;
  settings.codePage = codePage_;
  settings.factory = factory_;
  settings.csvHighWatts = csvWatts_[0];
  settings.csvMidWatts = csvWatts_[1];
  settings.csvLowWatts = csvWatts_[2];
  settings.backup = backup_;
  settings.verify = verify_;
  settings.portDevices = portMap_.savedDevices();
  settings.recentFiles = recentFiles_;
  return settings;
}

}  // namespace q5
