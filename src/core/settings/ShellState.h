#pragma once

#include <QObject>
#include <QString>

#include "controls/ControlState.h"
#include "link/PortMap.h"
#include "settings/ShellSettings.h"

namespace q5 {

// The hex text of the 8-byte identifier of a model: "TR-xZ" followed by 09 FF 06 for model 0
// and 08 FF 06 for model 1. Empty for any other index, which names no model.
QString modelIdHexFor(int modelIndex);

// What the main window holds besides its windows: the port and cable mode, the model, the
// interface language, the band list, the caption and status line, and the few fixed values
// that the radio exchanges need.
class ShellState : public QObject {
  Q_OBJECT
 public:
  explicit ShellState(QObject* parent = nullptr);

  // The model list, hidden on the toolbar panel: the one model "SKIF".
  ListSetting modelList;
  // The band list on the toolbar panel; a band can be chosen, not typed.
  ListSetting bandList;

  int PortNumber() const { return portNumber_; }
  // A number outside 1..16 names no port and changes nothing.
  void setPortNumber(int port);
  bool SinglePortMode() const { return singlePortModeCopy_ == 1; }
  // The user ticked or cleared the single-port check box: the copy becomes 1 or 0. Setting the
  // mode it already has keeps the copy, so a stored value other than 0 and 1 survives.
  void setSinglePortMode(bool on);
  // The copy of the mode that the settings file keeps: 1 on, anything else off.
  int singlePortModeCopy() const { return singlePortModeCopy_; }

  // 1 Simplified Chinese, 2 English, 3 Traditional Chinese; other numbers change nothing.
  int languageNumber() const { return languageNumber_; }
  void setLanguageNumber(int number);

  // Whether a write backs the radio up first, and reads the written blocks back after it.
  bool backupBeforeWrite() const { return backup_; }
  void setBackupBeforeWrite(bool on);
  bool verifyAfterWrite() const { return verify_; }
  void setVerifyAfterWrite(bool on);

  // Empty until a model has been selected.
  const QString& ModelIdHex() const { return modelIdHex_; }
  // The administrator name recorded in radios.
  QString AdministratorName() const { return QStringLiteral("user"); }
  // The selected band's text; empty when no band is selected.
  QString bandText() const { return bandList.text(); }

  const QString& caption() const { return caption_; }
  void setCaption(const QString& caption);
  // The caption after a channel file is opened: the model, then the band in brackets.
  void setFileCaption();
  const QString& statusText() const { return statusText_; }
  void setStatusText(const QString& text);

  // The channel files last opened or saved, newest first (ShellSettings::kRecentFiles at most).
  const QStringList& recentFiles() const { return recentFiles_; }
  // Puts the file first; it leaves its old place, and the oldest file goes past the limit.
  void addRecentFile(const QString& path);
  void removeRecentFile(const QString& path);

  PortMap& portMap() { return portMap_; }
  const PortMap& portMap() const { return portMap_; }
  // The serial device behind the selected port.
  QString portDevice() const { return portMap_.device(portNumber_); }
  const QString& HandshakeWord() const { return handshakeWord_; }
  int codePage() const { return codePage_; }
  // Whether the factory adjustment button is shown.
  bool factoryEnabled() const { return factory_; }
  // The watts of the high, mid and low power levels in CSV channel lists.
  double csvHighWatts() const { return csvWatts_[0]; }
  double csvMidWatts() const { return csvWatts_[1]; }
  double csvLowWatts() const { return csvWatts_[2]; }

  // A model was selected: sets ModelIdHex for it (an index with no model leaves it as it was),
  // asks for the current language to be loaded again, and takes the model's text as caption.
  void modelSelected();

  // Takes what the settings file holds at start-up: port, single-port mode, model, language,
  // band list and selection (an index with no band selects none), hand-shake word, code page,
  // factory flag and the devices the user chose for ports. Devices given for this run only stay.
  void applySettings(const ShellSettings& settings);
  // What the settings file keeps at exit.
  ShellSettings collectSettings() const;

 signals:
  void portNumberChanged(int port);
  void singlePortModeChanged(bool on);
  void languageNumberChanged(int number);
  void backupBeforeWriteChanged(bool on);
  void verifyAfterWriteChanged(bool on);
  // The language loader should load the language file of this number again.
  void languageReloadRequested(int languageNumber);
  void modelIdHexChanged(const QString& hex);
  void captionChanged(const QString& caption);
  void statusTextChanged(const QString& text);
  void recentFilesChanged();

 private:
  int portNumber_ = 1;
  int singlePortModeCopy_ = 0;
  int languageNumber_ = 1;
  QString modelIdHex_;
  QString caption_;
  QString statusText_;
  PortMap portMap_;
  QStringList recentFiles_;
  QString handshakeWord_;
  int codePage_ = ShellSettings::kDefaultCodePage;
  bool factory_ = false;
  double csvWatts_[3] = {5.0, 2.0, 0.5};
  bool backup_ = true;
  bool verify_ = true;
};

}  // namespace q5
