#pragma once

class QWidget;

// q5's calls into the system, behind the platform guard in Platform.cpp.
namespace q5 {

// SIGINT and SIGTERM close the main window as the user would, so that the settings are written.
// A Windows GUI program has no console whose Ctrl+C it could catch: there it does nothing.
void closeOnTerminationSignals(QWidget& window);

}  // namespace q5
