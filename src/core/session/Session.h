#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>

#include "controls/ControlState.h"
#include "edit/ChannelEditor.h"
#include "edit/ChannelTable.h"
#include "edit/FunctionSettings.h"
#include "history/UndoHistory.h"
#include "info/DeviceInfo.h"
#include "lang/LanguageFile.h"
#include "lang/Texts.h"
#include "link/PortFactory.h"
#include "link/SerialLink.h"
#include "protocol/ExchangeRun.h"
#include "service/CalibrationValues.h"
#include "session/CommunicationLog.h"
#include "settings/ShellState.h"

namespace q5 {

class ServiceProcedures;
class SystemLocale;
struct ShellSettings;

// Everything the program holds during a run: the shell's state, the channel table and its
// editor, the function settings, the device information, the texts of the current language
// and the serial link. The windows and the command-line tool work on one Session.
class Session : public QObject {
  Q_OBJECT
 public:
  Session(const SystemLocale& locale, std::unique_ptr<PortFactory> ports,
          QObject* parent = nullptr);
  ~Session() override;

  const SystemLocale& locale() const { return locale_; }
  PortFactory& ports() { return *ports_; }

  ShellState shell;
  ChannelTable channels;
  ChannelEditor channelEditor;
  FunctionSettings functions;
  DeviceInfo deviceInfo;
  // Every frame on the link, for the communication log window.
  CommunicationLog communicationLog;
  // The steps of the grid, the settings, the device information, the model and the band, and
  // whether the data is saved.
  UndoHistory history;
  SerialLink link;
  // The factory window's calibration values.
  CalibrationValues calibration;
  // "写入出厂日期" of the factory window: the radio write also records the production date.
  CheckSetting& writeFactoryDate;
  // The radio that the last read, write or restore of this run identified; none before the
  // first. The list of backups to restore puts this radio's first.
  std::optional<RadioId> lastRadio;
  // The factory procedures and Modify, on the same link and ports; one runs at a time.
  ServiceProcedures& service() { return *service_; }

  // The texts of the language last loaded; empty until a language file has been loaded.
  const DisplayWords& words() const { return words_; }
  const MessageTexts& messages() const { return messages_; }
  const LanguageTable& texts() const { return texts_; }
  bool languageLoaded() const { return languageLoaded_; }
  // The composed caption of every control the language sets, keyed as the caption table keys
  // them (lang/CaptionTable.h).
  const QHash<QString, QString>& captions() const { return captions_; }
  QString caption(const QString& key) const;
  // The caption of a window's control, by the objectNames of both.
  QString caption(const QString& window, const QString& control) const;

  // Where language files are looked for; the executable's folder and the installed share
  // folder unless set otherwise.
  void setLanguageDirs(const QStringList& dirs) { languageDirs_ = dirs; }
  const QStringList& languageDirs() const { return languageDirs_; }

  // Loads the language of this number and applies it: display words, message texts,
  // captions, the rebuilt lists with their selections kept, the tone chooser and the words in
  // the grid. That is no step of the undo history. A missing file changes nothing and returns
  // false.
  bool LoadLanguage(int languageNumber);

  // The start-up of the program's state from the settings file, in the program's order. The
  // undo history starts empty, with the data clean.
  void startUp(const ShellSettings& settings);
  // The language menu: the number and the check marks change even when the file is missing.
  void switchLanguage(int languageNumber);

 signals:
  // A language has been applied: windows take their captions again.
  void languageApplied();

 private:
  void numberRows();
  void applyLanguage(const LanguageTable& loaded);
  void showChannelsInWords(bool firstLanguage);

  const SystemLocale& locale_;
  std::unique_ptr<PortFactory> ports_;
  std::unique_ptr<ServiceProcedures> service_;
  DisplayWords words_;
  MessageTexts messages_;
  LanguageTable texts_;
  bool languageLoaded_ = false;
  QHash<QString, QString> captions_;
  QStringList languageDirs_;
};

// The entries of the function settings' lists whose words change with the language, in a
// language's texts.
FunctionLists functionListsOf(const LanguageTable& texts);

}  // namespace q5
