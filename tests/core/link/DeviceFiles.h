#pragma once

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QList>
#include <QString>
#include <optional>

namespace q5::test {

// A group that the user running the tests is not in, by the group database and by this
// process, if there is one.
inline std::optional<gid_t> foreignGroup() {
  QList<gid_t> own(::getgroups(0, nullptr));
  ::getgroups(int(own.size()), own.data());
  own.append(::getegid());
  ::setgrent();
  std::optional<gid_t> found;
  while (const struct group* entry = ::getgrent()) {
    if (!own.contains(entry->gr_gid) && entry->gr_mem[0] == nullptr) {
      found = entry->gr_gid;
      break;
    }
  }
  ::endgrent();
  return found;
}

inline QString nameOfGroup(gid_t group) {
  const struct group* entry = ::getgrgid(group);
  return entry ? QString::fromLocal8Bit(entry->gr_name) : QString::number(group);
}

// Makes an empty file standing for a device node; false if it could not be made.
inline bool makeFile(const QString& path) {
  return QFile(path).open(QIODevice::WriteOnly);
}

// Makes a file standing for a device node, of this group and mode; false where the group cannot
// be given (a user who is not root may give only a group of their own).
inline bool makeDeviceFile(const QString& path, gid_t group, mode_t mode) {
  if (!makeFile(path)) return false;
  const QByteArray name = QFile::encodeName(path);
  return ::chown(name.constData(), uid_t(-1), group) == 0 && ::chmod(name.constData(), mode) == 0;
}

}  // namespace q5::test
