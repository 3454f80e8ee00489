#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "base/Result.h"
#include "cells/ChannelCells.h"
#include "protocol/BlockTable.h"
#include "radio/RadioImage.h"
#include "radio/SettingTable.h"

namespace q5 {

class BlockProtocol;

// What an exchange with the radio does after the shared part (port, hand-shake and the
// identification blocks). Read and Write are the read/write dialog's two commands; Identify stops
// after the shared part, to learn who and what the radio is; Restore writes a backup back.
enum class ExchangeKind { Read = 1, Write = 2, Identify = 3, Restore = 4 };

// How a write (or a restore) keeps the radio's data safe. All on by default except `full`; with
// backup and verify both off a write is the classic sequence, frame for frame.
struct WriteSafety {
  // Read the blocks the write may change, save them as a backup file before the first write, and
  // write only the blocks that differ from them.
  bool backup = true;
  // Read back every written block before the end frame and compare it with the bytes sent.
  bool verify = true;
  // With a backup: write every block, even the equal ones.
  bool full = false;
};

// The phases of a write, for the dialog's status line.
enum class ExchangePhase { Backup, Write, Verify };

// The progress of a read or write goes from 0 to this: five for each channel, then the rest.
constexpr int ExchangeProgressPerStep = 5;
constexpr int ExchangeProgressMaximum = kChannelCount * ExchangeProgressPerStep + 20;

// A step's fixed English word ("hand-shake", "channel", "band"), as the fleet report's result
// column writes it; messages word their steps from the language instead.
QString stepName(ExchangeStep step);

struct ExchangeResult {
  ExchangeKind kind = ExchangeKind::Read;
  bool ok = false;
  // The step that failed, None on success.
  ExchangeStep step = ExchangeStep::None;
  // The block whose request failed; 0 when the failure concerns no block.
  quint16 address = 0;
  // The channel (1 to 16) of a failed channel step, 0 otherwise.
  int channel = 0;
  // What failed and where, in sentences for the dialog's status line and the command line: the
  // reason, then, for a write, what it had already stored in the radio, then what to do. It
  // never holds a password. Empty on success.
  QString message;
  // The parts of the message: the step's Problem (what failed, where, and what to do) and what
  // a write had stored, each empty where it has nothing to say.
  Problem problem;
  QString stored;
  // The failure is the line's: the port, or a radio that gave no usable answer. Otherwise the
  // radio answered, and what it said (a password, a model, a band) stopped the exchange.
  bool lineFailure = false;
  // A write frame was sent: the radio may hold new data, even where no acknowledge came.
  bool mayHaveStored = false;
  // The blocks a write had stored in the radio (acknowledged), in the order they were written.
  QList<quint16> written;
  // Values from the radio that the controls could not show as the radio holds them.
  QStringList notes;
  // A write or restore: the backup file taken before it, empty when none was taken.
  QString backupPath;
  // A write: what it kept as the radio held it, because the data written does not carry it
  // ("rental time"), in the order of the setting table.
  QStringList keptValues;
  // A write or restore: the blocks it would store, and whether they were read back and matched.
  int candidateBlocks = 0;
  bool verified = false;
  // Verify: the written blocks that read back different from what was sent.
  QList<quint16> differing;
  // Who and what the radio is, as far as the exchange read it: the identification blocks (never
  // the password) and the band.
  RadioImage identity;
  // A restore that went well: the backup file it wrote, and what the radio now holds as far as
  // the exchange knows it (never the password): the identification, model and band as read, with
  // every block of the backup that the restore stored or found already stored.
  QString restoredFrom;
  RadioImage restoredRadio;

  // A failure before any step ran (another exchange holds the link, a refused write, a port
  // that would not open): its Problem is the whole message, worded as one reason.
  static ExchangeResult failed(ExchangeStep step, const Problem& problem);
};

// Which radio a radio or a backup is, as a restore tells radios apart: its user name and its
// factory date, as the device information shows them.
struct RadioId {
  QString user;
  QString factoryDate;

  bool operator==(const RadioId& other) const {
    return user == other.user && factoryDate == other.factoryDate;
  }
  bool operator!=(const RadioId& other) const { return !(*this == other); }
};
// The id that the identification blocks give; a block not held gives an empty text.
RadioId radioIdOf(const RadioImage& identification);
// The radio in the user's words: "DEMO (factory date 2016-03-02  09:15:00)".
QString radioIdText(const RadioId& id);

// What a write that stopped part way had stored in the radio, given the blocks acknowledged, in
// the user's words, naming each: "Nothing was written to the radio." or "Channels 2 and 10 were
// written; the radio now holds part of the new data."
QString describeWritten(const QList<quint16>& blocks);
// What a write that stored every block and then failed its verify had stored: the blocks, which
// of them read back as written and which were not read back ("Channels 2 and 10 were written, all
// that the write had to store. Read back as written: channel 2. Not verified: channel 10.").
// The blocks that read back different are the failure's reason.
QString describeWholeWrite(const QList<quint16>& written, const QList<quint16>& matched,
                           const QList<quint16>& differing);

// Everything an exchange needs from the program's state, taken when it starts: the exchange runs
// in a worker thread and never looks at the controls.
struct ExchangePlan {
  ExchangeKind kind = ExchangeKind::Read;
  QString handshakeWord;
  // The communication password entered, compared with the radio's.
  QString passwordEntry;
  // The band list, and the selected band a write must find in the radio.
  QStringList bandEntries;
  QString selectedBand;
  // The administrator name: a radio that does not hold it gets it with the sales date.
  QString administratorName;
  // Why the administrator name has no encoding; empty when it has one.
  QString administratorProblem;
  // A write: every block it may store. The user name, the factory date and the password are in
  // it only when they are to be written; the sales date and administrator go with each other.
  // A restore: the backup's blocks.
  RadioImage image;
  // A write: the fields of the image's blocks that the data does not carry (a channel file has no
  // rental time). A write with a backup, which reads the radio first, writes them as the radio
  // holds them; without a backup the image's own values go.
  QList<RadioField> keptFromRadio;
  WriteSafety safety;
  // Saves the backup of the radio read before a write, in the worker thread; gives the file's
  // path. The image holds the identification blocks (without the password), the band and the
  // blocks the write may change; `passwordSet` says whether the radio has a password.
  std::function<Result<QString>(const RadioImage& radio, bool passwordSet)> keepBackup;
  // A restore: the model index and band text the backup is of.
  int backupModel = -1;
  QString backupBand;
  // A restore: the backup file and the radio it was taken from. Another radio is refused before
  // the first write, unless it is the one the user agreed to, or any radio is agreed to.
  QString backupFile;
  RadioId backupRadio;
  std::optional<RadioId> agreedRadio;
  bool anyRadio = false;
  // A restore: also write the backup's identification blocks (user name, sales date,
  // administrator, factory date); without it the radio keeps its own.
  bool restoreIdentity = false;
  // The models' names by index: the models this program serves. A radio of any other model is
  // refused once its identifier is read.
  QStringList modelNames;
};

// The blocks a backup holds beyond the identification: the channels, the function settings and
// the rental and DTMF block, in the order they are read.
QList<quint16> backupBlocks();

// Hears what a running exchange does, in the worker thread.
class ExchangeEvents {
 public:
  virtual ~ExchangeEvents() = default;
  virtual void progressChanged(int value, int maximum) = 0;
  // A read is about to ask for this block.
  virtual void blockStarting(quint16 address) = 0;
  // A read has received this block (its 8 bytes). The password block is never reported.
  virtual void blockRead(quint16 address, const QByteArray& data) = 0;
  virtual void phaseChanged(ExchangePhase phase) = 0;
  // The user asked to stop: the exchange ends after the current channel or block.
  virtual bool stopRequested() const = 0;
};

// Whether a radio answers on the protocol's open port: the exchange's hand-shake, with its tries,
// followed by the end frame when it answered, so that the radio leaves programming mode at once.
// The port is not reopened. A production line polls its ports with it.
bool radioAnswers(BlockProtocol& protocol, const QString& handshakeWord);

// What a finished write or restore did, in one line for q5ctl, which stays in English: "Wrote 3
// of 35 blocks (channels 2, 5; settings), verified; kept the radio's rental time; backup
// /path/...".
QString writeSummary(const ExchangeResult& result);
// The blocks in the user's words and language, grouped: "channels 2, 5; settings; user name".
QString blocksInWords(const QList<quint16>& blocks);

// The whole exchange on the protocol's link, with its fixed frames, counts, time limits, block
// order and pass rules. Whatever happens after the port is reopened, it ends with the end frame.
ExchangeResult runExchange(BlockProtocol& protocol, const ExchangePlan& plan,
                           ExchangeEvents& events);

}  // namespace q5

Q_DECLARE_METATYPE(q5::ExchangeResult)
