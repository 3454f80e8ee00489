// The program's main window over a session of its own, started from a settings file written for
// the test.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "MainForm.h"
#include "controls/SystemLocale.h"
#include "session/Session.h"

namespace q5::test {

class MainWindowBench {
 public:
  // The system's decimal separator, and whether its language is Chinese.
  MainWindowBench(QChar separator, bool chineseSystem);

  // Writes the settings file, shows the main window and waits until its start-up has run;
  // false when one of these fails.
  [[nodiscard]] bool start(const QByteArray& settings);

  QString settingsPath() const { return dir_.filePath(QStringLiteral("sysini.ini")); }
  Session& session() { return session_; }
  // The main window; valid after start().
  TMainForm& form() { return *form_; }

 private:
  QTemporaryDir dir_;
  FixedLocale locale_;
  Session session_;
  std::unique_ptr<TMainForm> form_;  // destroyed before the session
};

}  // namespace q5::test
