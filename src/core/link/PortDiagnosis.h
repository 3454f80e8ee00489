#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace q5 {

// What the system says about a device that refused to be opened: its group, whether that group
// may read and write it, and whether the user belongs to the group in the group database and in
// this process (the process keeps the groups it had at login).
struct DeviceAccess {
  // False where the device's owner and group cannot be read (or on a system without them).
  bool known = false;
  QString owner;
  QString group;
  bool groupMayUse = false;
  bool listedInGroup = false;
  bool sessionHasGroup = false;
};

// Looks the device up: its owner and group (a link is followed), and the user's groups.
DeviceAccess deviceAccess(const QString& device);

// The advice for a user refused by this device: join its group, log in again to get the group
// already joined, or have its group given access. Empty where nothing the system shows explains
// the refusal (the user has the group already, or the device could not be looked up).
QString accessAdvice(const QString& device, const DeviceAccess& access);

// The processes of the system as a process folder ("/proc", or a folder laid out like it)
// shows them: each one's name (<pid>/comm) and the files it holds open (the links <pid>/fd/*).
// The names are read once, at the first question.
class ProcessTable {
 public:
  explicit ProcessTable(QString processRoot = QStringLiteral("/proc"));

  // Whether a process of this name runs.
  bool running(const QString& name);
  // Whether a process of this name holds the device open (the link's target, or the device it
  // leads to). A process whose descriptors may not be read (another user's) holds nothing that
  // can be seen.
  bool holds(const QString& name, const QString& device);

 private:
  const QList<QPair<QString, QString>>& processes();

  QString root_;
  bool loaded_ = false;
  // Each process's folder and name.
  QList<QPair<QString, QString>> processes_;
};

// The notes on a device that does not exist (brltty, which takes USB serial cables it mistakes
// for braille displays, is running) or is held (ModemManager holds it open), each with how to
// stop the program; empty where nothing shows it.
QString missingDeviceNote(ProcessTable& processes);
QString modemManagerNote(ProcessTable& processes, const QString& device);

}  // namespace q5
