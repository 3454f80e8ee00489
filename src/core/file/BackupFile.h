#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include "base/Result.h"
#include "radio/RadioImage.h"

namespace q5 {

// A backup of the radio: the blocks it held before a write, and whose and whose radio they were.
// The file (*.q5backup) is UTF-8 text with LF line ends, for a person to read and diff:
//
//   Q5 radio backup 1                          the format and its version
//   program version: 1.0
//   taken: 2026-12-16T08:15:00+01:00           local time, with its offset from UTC
//   port: /dev/ttyUSB0
//   model: SKIF
//   band: 400-470MHz
//   user: DEMO
//   administrator: user
//   sales date: 2016-05-10  12:30:45
//   factory date: 2016-05-10  12:30:45
//   password set: no
//   blocks: 35                                 how many block lines follow
//   digest: sha256 9f86d081884c7d65...         the SHA-256 of the block lines (64 hex digits)
//                                              an empty line ends the header
//   4040 20160510123045FF                      one line per block, in ascending addresses
//   ...
//
// A header value is written as it is, except that a backslash is written "\\", and a control
// character, a line separator, half of a broken surrogate pair, and a blank at either end of
// the value as "\uXXXX"; so any name read from a radio comes back as it was, and no value can
// pass for a line of its own. The password block is never stored, only whether one was set.
//
// The digest is taken over the block lines as they are written here (upper-case hex, each line
// with its LF), so that a block changed by hand or by a damaged disk shows; blocks written in
// another order or case keep it. Backups taken before it was written have no digest line.

inline constexpr char kBackupFileSuffix[] = "q5backup";
inline constexpr char kBackupFormatName[] = "Q5 radio backup";
inline constexpr int kBackupFormatVersion = 1;
// A backup of the whole address space would be about 200 KB; anything larger is not one.
inline constexpr qint64 kMaxBackupFileBytes = 1024 * 1024;

struct BackupHeader {
  QString programVersion;    // the version of the program that took the backup (programVersion())
  QDateTime taken;           // when it was taken, in local time
  QString port;              // the port's device, "/dev/ttyUSB0"
  QString model;             // the radio's model as the program shows it
  QString band;              // the radio's band text, "400-470MHz"; empty when never set
  QString user;              // the user name (block 4048) as shown
  QString administrator;     // the administrator name (4068) as shown
  QString salesDate;         // the sales date (4060) as shown
  QString factoryDate;       // the factory date (4040) as shown
  bool passwordSet = false;  // whether the radio had a communication password

  bool operator==(const BackupHeader& other) const;
  bool operator!=(const BackupHeader& other) const { return !(*this == other); }
};

// How a backup's blocks compare with the digest written when it was taken.
enum class BlockDigest {
  Matches,  // as taken; a backup composed here always gets its digest
  Missing,  // a backup taken before backups carried one
  Differs,  // edited or damaged
};

struct Backup {
  BackupHeader header;
  RadioImage image;
  // What parseBackup found; composeBackup writes the digest of the blocks whatever this says.
  BlockDigest digest = BlockDigest::Matches;
};

// The file's content. The password block is left out even when the image holds it. Refused
// when the header has no valid time or a block does not hold 8 bytes.
Result<QByteArray> composeBackup(const Backup& backup);

// Reads a backup file's content. Refused, naming the line and what was wrong with it: a first
// line that is not this format's (or names a newer version), a header line that is not one of
// the header's, twice the same header line or one missing, a line that is not a block (four hex
// digits of an address that starts a block, a blank, 16 hex digits), the same block twice, the
// password block, a block count that differs from the header's, a digest line that is not
// "sha256 " and 64 hex digits, and any text that is not UTF-8
// or holds a control character. Nothing in the file is passed over: an empty line after the
// blocks is refused too. Lines may end in CR LF, as after an editor on Windows.
Result<Backup> parseBackup(const QByteArray& bytes);

// Saves the backup as a new file at path (createFileSafely). The folder is made when it does not
// exist. A file already at path is never replaced: a backup replaced is a backup lost.
Done saveBackup(const QString& path, const Backup& backup);

// Saves the backup as a new file in dir, made when it does not exist, and gives its path:
// dir + "/" + backupFileName(header), or, when another file has that name, the same name with
// "-2", "-3", ... before the suffix, the first that it can create. Each name is taken by an
// exclusive create, so backups saved at the same moment, by any threads or processes (two radios
// of one user name written at once), each get a file of their own and none replaces another.
Result<QString> saveNewBackup(const QString& dir, const Backup& backup);

// Loads the backup at path: the path is checked first (a pipe or a device is never opened), a
// file of more than kMaxBackupFileBytes is refused, then parseBackup. A problem names the path
// and, for what is in the file, the line.
Result<Backup> loadBackup(const QString& path);

// The folder that both q5 and q5ctl keep backups in, whatever their application names: the
// user's data folder + "/Q5/backups" (~/.local/share/Q5/backups on Linux). Empty when the
// system names no data folder.
QString defaultBackupDir();

// A readable file name that is safe in any folder: model, user, and the time taken
// ("SKIF-DEMO-20261216-081500.q5backup"). Of the model and the user only A-Z, a-z, 0-9, "_" and
// "-" are kept, each run of other characters becoming one "_", at most 32 characters each; a
// user that keeps nothing is left out, a model that keeps nothing is "radio", a time that is
// not valid is "undated". So the name never holds "/" or "..", and never starts with ".".
QString backupFileName(const BackupHeader& header);

struct BackupEntry {
  QString path;
  BackupHeader header;
};

// The backups of a folder.
struct BackupList {
  // Newest first by the time they were taken; those of the same time by file name.
  QList<BackupEntry> backups;
  // The files named *.q5backup that could not be read as backups, each with its path and why;
  // in file-name order.
  QList<Problem> unreadable;
  // The folder does not exist: no backup has been taken into it yet.
  bool folderMissing = false;
};

// Reads every *.q5backup file of dir (not of its sub-folders). A folder that does not exist
// gives an empty list with folderMissing set; a path that is no folder, or a folder that cannot
// be read, is refused with the reason.
Result<BackupList> listBackups(const QString& dir);

}  // namespace q5
