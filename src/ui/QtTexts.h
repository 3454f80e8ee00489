#pragma once

#include <QObject>
#include <QString>
#include <QTranslator>

namespace q5 {

class Session;

// The program's messages (base/Wording.h) and Qt's own texts (the buttons of message boxes, the
// file dialogs) in the session's language, the latter from Qt's translation files. It follows
// every language the session applies; where a file is missing, Qt's texts stay in English.
class QtTexts : public QObject {
  Q_OBJECT
 public:
  // Qt's translation files are looked for in translationsDir, Qt's own folder unless told.
  explicit QtTexts(Session& session, QString translationsDir = defaultDir(),
                   QObject* parent = nullptr);
  ~QtTexts() override;

  // Installs the translation of this language number in place of the one before; false when
  // the language needs one and its file could not be loaded.
  bool apply(int languageNumber);
  // The file last installed, empty when none is.
  const QString& installedFile() const { return installedFile_; }

  // Where Qt keeps its translation files.
  static QString defaultDir();

 private:
  void follow();
  void remove();

  Session& session_;
  QString dir_;
  QTranslator translator_;
  // The file of the language last applied (empty for English), and the file installed.
  QString wantedFile_;
  QString installedFile_;
};

}  // namespace q5
