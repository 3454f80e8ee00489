/*
 * Builds a session and a main window over a settings file in a temporary folder, and returns from
 * start() once the window has numbered its rows or a step has failed.
 */
#include "MainWindowBench.h"

#include <QtTest>

#include "EventWaits.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "link/PortFactory.h"

namespace q5::test {

MainWindowBench::MainWindowBench(QChar separator, bool chineseSystem)
    : locale_(separator, chineseSystem), session_(locale_, std::make_unique<MemoryPortFactory>()) {
  session_.setLanguageDirs({sourceDir() + QStringLiteral("/lang")});
}

// The file is written before the form is built from its path. When the write fails no form exists,
// so form() must not be used.
bool MainWindowBench::start(const QByteArray& settings) {
  if (!dir_.isValid() || !writeFile(settingsPath(), settings)) return false;
  form_ = std::make_unique<TMainForm>(session_, settingsPath());
  form_->show();
  form_->activateWindow();
  if (!QTest::qWaitForWindowExposed(form_.get())) return false;
  // Start-up numbers the rows once the first showing is complete.
  return waitUntil(&session_.channels, &QAbstractItemModel::headerDataChanged, 20000,
                   [this] { return !session_.channels.cell(0, 1).isEmpty(); });
}

}  // namespace q5::test
