#pragma once

#include <functional>

class QObject;

// radiosim's signals, behind the platform guard in Platform.cpp; its lines' terminals are
// TerminalLine's.
namespace q5::sim {

enum class LineSignal { Stop, Unplug, PlugIn };

// Signals reach `onSignal` from the event loop, so that they are handled between frames, for as
// long as `owner` lives: SIGINT and SIGTERM ask to stop, SIGUSR1 to unplug every radio and SIGUSR2
// to plug in fresh ones. On Windows, Ctrl+C and Ctrl+Break ask to stop, and no signal unplugs a
// radio. False when the signals cannot be caught.
bool catchLineSignals(QObject& owner, std::function<void(LineSignal)> onSignal);

}  // namespace q5::sim
