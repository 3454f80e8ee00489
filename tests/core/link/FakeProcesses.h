#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace q5::test {

// A folder laid out as /proc: each process a numbered folder with its name in comm and the files
// it holds open as links in fd/.
class FakeProcesses {
 public:
  bool isValid() const { return root_.isValid(); }
  QString root() const { return root_.path(); }

  // Adds a process with this name holding these files open; false if it could not be laid out.
  bool add(int pid, const QString& name, const QStringList& openFiles = {}) {
    const QString folder = root_.filePath(QString::number(pid));
    if (!QDir().mkpath(folder + "/fd")) return false;
    QFile comm(folder + "/comm");
    if (!comm.open(QIODevice::WriteOnly) || comm.write(name.toLocal8Bit() + "\n") < 0) return false;
    for (qsizetype fd = 0; fd < openFiles.size(); ++fd) {
      if (!QFile::link(openFiles.at(fd), folder + "/fd/" + QString::number(fd + 3))) return false;
    }
    return true;
  }

 private:
  QTemporaryDir root_;
};

}  // namespace q5::test
