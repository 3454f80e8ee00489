/*
 * Explains why a serial device cannot be used, from the device file's owner and mode, the user's
 * groups and the process folder. deviceAccess collects the facts and accessAdvice words them, so
 * the advice depends on nothing but the DeviceAccess passed in. ProcessTable keeps one scan of
 * process names, while open descriptors are read afresh at every holds question. The two note
 * functions ask it about brltty and ModemManager, and an empty string means there is nothing to
 * tell the user.
 */
#include "link/PortDiagnosis.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <algorithm>
#include <utility>

#include "base/Wording.h"

#ifdef Q_OS_UNIX
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace q5 {

namespace {

#ifdef Q_OS_UNIX
QString groupName(gid_t group) {
  // The entry lies in storage that later group lookups may overwrite, so the name is copied out at
  // once. A group without an entry is shown by its number.
  const struct group* entry = ::getgrgid(group);
  return entry ? QString::fromLocal8Bit(entry->gr_name) : QString::number(group);
}

QString userName(uid_t user) {
  const struct passwd* entry = ::getpwuid(user);
  return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(user);
}

// The groups the group database gives the user who runs this process.
QList<gid_t> listedGroups() {
  const struct passwd* user = ::getpwuid(::getuid());
  if (!user) return {};
  // count goes in as the room available and comes back as the number of groups. With 40 groups the
  // first call fails, the list grows to 40 and the second call fills it; with 3 the last resize
  // cuts the 32 slots to 3.
  int count = 32;
  QList<gid_t> groups(count);
  if (::getgrouplist(user->pw_name, user->pw_gid, groups.data(), &count) < 0) {
    // count now says how many there are.
    groups.resize(count);
    if (::getgrouplist(user->pw_name, user->pw_gid, groups.data(), &count) < 0) return {};
  }
  groups.resize(count);
  return groups;
}

// The groups this process has: those of the login it was started from.
QList<gid_t> sessionGroups() {
  // A size of 0 asks for the number of groups alone; a failure gives -1, which qMax turns into an
  // empty list.
  const int count = ::getgroups(0, nullptr);
  QList<gid_t> groups(qMax(count, 0));
  if (count > 0 && ::getgroups(count, groups.data()) < 0) groups.clear();
  // POSIX does not promise that getgroups includes the effective group. A duplicate does no harm,
  // as the list is merely searched.
  groups.append(::getegid());
  return groups;
}
#endif

// The name of a process as its comm file gives it; empty where it cannot be read.
QString processName(const QString& processFolder) {
  QFile comm(processFolder + QStringLiteral("/comm"));
  if (!comm.open(QIODevice::ReadOnly)) return {};
  // The kernel ends the name with a newline, which must go before names are compared. It also cuts
  // names to 15 characters, so a longer one would not match in full.
  return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

bool holdsOpen(const QString& processFolder, const QString& device) {
  const QString canonical = QFileInfo(device).canonicalFilePath();
  const QDir descriptors(processFolder + QStringLiteral("/fd"));
  // QDir::System is needed to list descriptors that lead to device nodes. A folder that cannot be
  // read gives no entries, hence false.
  for (const QString& entry : descriptors.entryList(QDir::AllEntries | QDir::System)) {
    const QString target = QFile::symLinkTarget(descriptors.filePath(entry));
    // canonical is empty for a device that does not exist, so an empty target must not be allowed
    // to match it.
    if (!target.isEmpty() && (target == device || target == canonical)) return true;
  }
  return false;
}

}  // namespace

DeviceAccess deviceAccess(const QString& device) {
  DeviceAccess access;
#ifdef Q_OS_UNIX
  struct stat status {};
  if (::stat(QFile::encodeName(device).constData(), &status) != 0) return access;
  access.known = true;
  access.owner = userName(status.st_uid);
  access.group = groupName(status.st_gid);
  // Both bits are required: mode 0660 passes, while 0640 lets the group read but not write and
  // fails.
  access.groupMayUse = (status.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
  access.listedInGroup = listedGroups().contains(status.st_gid);
  access.sessionHasGroup = sessionGroups().contains(status.st_gid);
#else
  Q_UNUSED(device);
#endif
  return access;
}

QString accessAdvice(const QString& device, const DeviceAccess& access) {
  if (!access.known || (access.sessionHasGroup && access.groupMayUse)) return {};
  // This case comes before the group advice, because joining a group that lacks access would not
  // help.
  if (!access.groupMayUse)
    return wording(Wording::PortOwnerOnly).arg(device, access.owner, access.group);
  if (access.listedInGroup) return wording(Wording::PortGroupRelogin).arg(device, access.group);
  return wording(Wording::PortGroupJoin).arg(device, access.group);
}

ProcessTable::ProcessTable(QString processRoot) : root_(std::move(processRoot)) {}

const QList<QPair<QString, QString>>& ProcessTable::processes() {
  if (loaded_) return processes_;
  // Set before the scan so that an empty result is remembered too. Processes started later are not
  // seen by this object.
  loaded_ = true;
  const QDir root(root_);
  for (const QString& entry : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool isNumber = false;
    entry.toLongLong(&isNumber);
    if (!isNumber) continue;
    const QString folder = root.filePath(entry);
    const QString name = processName(folder);
    // A process that ended since the folder was listed has no readable name and is left out.
    if (!name.isEmpty()) processes_.append({folder, name});
  }
  return processes_;
}

bool ProcessTable::running(const QString& name) {
  const auto& all = processes();
  return std::any_of(all.cbegin(), all.cend(),
                     [&](const auto& process) { return process.second == name; });
}

bool ProcessTable::holds(const QString& name, const QString& device) {
  const auto& all = processes();
  return std::any_of(all.cbegin(), all.cend(), [&](const auto& process) {
    // The name is compared first, so descriptor folders are read for matching processes alone.
    return process.second == name && holdsOpen(process.first, device);
  });
}

QString missingDeviceNote(ProcessTable& processes) {
  if (!processes.running(QStringLiteral("brltty"))) return {};
  return wording(Wording::BrlttyRunning) + QLatin1Char(' ') + wording(Wording::BrlttyStop);
}

QString modemManagerNote(ProcessTable& processes, const QString& device) {
  if (!processes.holds(QStringLiteral("ModemManager"), device)) return {};
  return wording(Wording::ModemManagerHolds).arg(device) + QLatin1Char(' ') +
         wording(Wording::ModemManagerStop);
}

}  // namespace q5
