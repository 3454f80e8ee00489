/*
 * Each language the session applies passes through follow(), which replaces the program's wordings
 * first and then swaps Qt's translation through the single translator_ object.
 */
#include "QtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include "base/Wording.h"
#include "lang/LanguageFile.h"
#include "lang/QtTranslation.h"
#include "session/Session.h"

namespace q5 {

QtTexts::QtTexts(Session& session, QString translationsDir, QObject* parent)
    : QObject(parent), session_(session), dir_(std::move(translationsDir)) {
  connect(&session_, &Session::languageApplied, this, &QtTexts::follow);
  // A language applied before this object existed raised its signal unheard, so it is caught up
  // with here.
  if (session_.languageLoaded()) follow();
}

QtTexts::~QtTexts() {
  remove();
  installWordings({});
}

void QtTexts::follow() {
  installWordings(wordingsFrom(session_.texts()));
  apply(session_.shell.languageNumber());
}

bool QtTexts::apply(int languageNumber) {
  const QString fileName = qtTranslationFileName(languageNumber);
  // The same language again (a language file reloaded) changes nothing, and says nothing again.
  if (fileName == wantedFile_) return installedFile_ == fileName;
  // Recorded before loading, so a file that failed is neither tried nor warned about again until
  // another language is applied; repeats just return false.
  wantedFile_ = fileName;
  remove();
  if (fileName.isEmpty()) return true;
  if (!translator_.load(fileName, dir_)) {
    qWarning("q5: Qt's own texts stay in English: %s.qm could not be loaded from %s",
             qPrintable(fileName), qPrintable(dir_));
    return false;
  }
  QCoreApplication::installTranslator(&translator_);
  installedFile_ = fileName;
  return true;
}

QString QtTexts::defaultDir() {
  return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

// installedFile_ doubles as the flag that translator_ is installed, so a repeated call does
// nothing.
void QtTexts::remove() {
  if (installedFile_.isEmpty()) return;
  QCoreApplication::removeTranslator(&translator_);
  installedFile_.clear();
}

}  // namespace q5
