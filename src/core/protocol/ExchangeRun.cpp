#include "protocol/ExchangeRun.h"

#include <QFileInfo>
#include <algorithm>
#include <utility>

#include "base/ShownText.h"
#include "base/Wording.h"
#include "base/HexText.h"
#include "protocol/BlockProtocol.h"
#include "protocol/FailureText.h"
#include "radio/IdentityBlocks.h"
#include "radio/MemoryMap.h"

namespace q5 {

using namespace memorymap;

namespace {

// Pauses around reopening the port. A pause ends early when the link still holds three bytes
// from an earlier exchange, so only the first exchange of a run waits them out.
constexpr ReplyWait Settle{3, 150};

constexpr int HandshakeAttempts = 4;
constexpr ReplyWait HandshakeWait{HandshakeReplySize, 150};

// Time limits of the requests, in milliseconds.
constexpr int DateAndAdministratorMs = 180;  // 4060 and 4068, the first blocks asked for
constexpr int IdentityMs = 150;
constexpr int ChannelReadMs = 100;
constexpr int BlockMs = 150;
constexpr int WriteMs = 100;
constexpr int ChannelWriteMs = 200;

// After the end frame: whatever arrives within this time is ignored. A read's end returns at
// once because the link still holds the last reply.
constexpr ReplyWait EndWait{2, 70};

// The progress the backup reads add to a write: one step per channel and one for the rest.
constexpr int BackupProgress = (kChannelCount + 1) * ExchangeProgressPerStep;

// The identification blocks a restore writes when it is asked to, in the write's order. Without
// that, the radio keeps its own name and dates.
constexpr std::pair<ExchangeStep, quint16> RestoredIdentity[] = {
    {ExchangeStep::UserName, UserNameBlock},
    {ExchangeStep::SalesDate, SalesDateBlock},
    {ExchangeStep::Administrator, AdministratorBlock},
    {ExchangeStep::FactoryDate, FactoryDateBlock}};

// What each block a write can store is, in the user's words. A channel's first block holds its
// frequencies, the second its tones and flags; the function settings take two blocks.
QString writtenBlockName(quint16 address) {
  if (const BlockRow* row = blockRow(address)) return wording(row->written);
  return wording(Wording::BlockAt).arg(blockText(address));
}

// What a block that is not a channel's belongs to, in a list of blocks: "user name", "settings".
QString listedBlockName(quint16 address) {
  const BlockRow* row = blockRow(address);
  return wording(row ? row->listed : Wording::StepSettings);
}

Wording stoppedWording(ExchangeKind kind) {
  switch (kind) {
    case ExchangeKind::Read:
    case ExchangeKind::Identify:
      return Wording::ReadStopped;
    case ExchangeKind::Restore:
      return Wording::RestoreStopped;
    case ExchangeKind::Write:
      break;
  }
  return Wording::WriteStopped;
}

HandshakeRule handshakeRule(const QString& word) {
  return {wording(Wording::HandshakeName),
          word,
          handshakeFrame(word),
          handshakeReply(word),
          HandshakeAttempts,
          HandshakeWait,
          std::nullopt};
}

// One exchange, step by step. Each step returns false when the exchange must stop; the failure
// is then in result_.
class ExchangeRunner {
 public:
  ExchangeRunner(BlockProtocol& protocol, const ExchangePlan& plan, ExchangeEvents& events)
      : protocol_(protocol), plan_(plan), events_(events), image_(plan.image) {}

  ExchangeResult run() {
    result_.ok = true;
    if (fromProblem(ExchangeStep::Port, 0, protocol_.reopenPort(Settle))) {
      setProgress(0);
      if (handshake() && identify()) {
        const bool backup =
            plan_.kind == ExchangeKind::Write || plan_.kind == ExchangeKind::Restore;
        setProgressMaximum(ExchangeProgressMaximum +
                           (backup && plan_.safety.backup ? BackupProgress : 0));
        if (plan_.kind == ExchangeKind::Read) {
          readOwnPart();
        } else if (plan_.kind == ExchangeKind::Write) {
          writeOwnPart();
        } else if (plan_.kind == ExchangeKind::Restore) {
          restoreOwnPart();
        }
      }
      protocol_.end(EndFrame, EndWait);
    }
    keepIdentity();
    composeMessage();
    if (result_.ok) setProgress(maximum_);
    return result_;
  }

 private:
  void setProgress(int value) {
    progress_ = value;
    events_.progressChanged(progress_, maximum_);
  }
  void advanceProgress() { setProgress(progress_ + ExchangeProgressPerStep); }
  void setProgressMaximum(int maximum) {
    maximum_ = maximum;
    events_.progressChanged(progress_, maximum_);
  }

  void keepIdentity() {
    for (const quint16 address : {SalesDateBlock, AdministratorBlock, FactoryDateBlock,
                                  UserNameBlock, ModelIdBlock, BandBlock}) {
      if (radio_.holds(address)) result_.identity.setBytes(address, radio_.bytes(address));
    }
  }

  bool fail(ExchangeStep step, quint16 address, const Problem& problem) {
    result_.ok = false;
    result_.step = step;
    result_.address = address;
    result_.problem = problem;
    return false;
  }
  // The radio gave no usable answer, or the port failed: a failure of the line, not of the data.
  bool failOnLine(ExchangeStep step, quint16 address, const Problem& problem) {
    result_.lineFailure = true;
    return fail(step, address, problem);
  }
  bool fromProblem(ExchangeStep step, quint16 address, const Done& done) {
    return done ? true : failOnLine(step, address, done.problem());
  }

  // The words for what a step reads or writes: "the sales date", "channel 5".
  QString subject(ExchangeStep step) const {
    if (step == ExchangeStep::Channel) return wording(Wording::BlockChannel).arg(result_.channel);
    if (const BlockRow* row = stepRow(step)) return wording(row->subject);
    return stepName(step);
  }

  bool readBlock(ExchangeStep step, quint16 address, int limitMs, QByteArray& data,
                 Secrecy secrecy = Secrecy::Plain) {
    events_.blockStarting(address);
    const Result<QByteArray> read = protocol_.readBlock(subject(step), address, limitMs, secrecy);
    if (!read) return failOnLine(step, address, read.problem());
    radio_.setBytes(address, read.value());
    data = radio_.bytes(address);
    // The password stays in the worker: nothing outside needs the radio's secret.
    if (address != PasswordBlock) events_.blockRead(address, data);
    return true;
  }

  bool writeBlock(ExchangeStep step, quint16 address, int limitMs,
                  Secrecy secrecy = Secrecy::Plain) {
    const QByteArray data = image_.bytes(address);
    // From the first write frame on, the radio may hold new data, acknowledged or not.
    result_.mayHaveStored = true;
    if (!fromProblem(step, address,
                     protocol_.writeBlock(subject(step), address, data, limitMs, secrecy))) {
      // A restore is done again with its backup, not with the window's data.
      if (plan_.kind == ExchangeKind::Restore && !result_.problem.advice.isEmpty())
        result_.problem.advice = protocol_.advice(wording(Wording::AgainRestore));
      return false;
    }
    written_ << address;
    return true;
  }

  bool handshake() {
    return fromProblem(ExchangeStep::Handshake, 0,
                       protocol_.handshake(handshakeRule(plan_.handshakeWord)));
  }

  bool identify() {
    QByteArray data;
    if (!readBlock(ExchangeStep::SalesDate, SalesDateBlock, DateAndAdministratorMs, data))
      return false;
    if (!readBlock(ExchangeStep::Administrator, AdministratorBlock, DateAndAdministratorMs, data))
      return false;
    radioAdministrator_ = nameFromBlock(data);
    if (!readBlock(ExchangeStep::FactoryDate, FactoryDateBlock, IdentityMs, data)) return false;
    if (!readBlock(ExchangeStep::UserName, UserNameBlock, IdentityMs, data)) return false;

    if (!readBlock(ExchangeStep::Password, PasswordBlock, IdentityMs, data, Secrecy::MaskData))
      return false;
    if (!passwordMatches(data, plan_.passwordEntry)) {
      return fail(
          ExchangeStep::Password, PasswordBlock,
          Problem(wording(Wording::PasswordMismatch), QString(), wording(Wording::PasswordAdvice)));
    }

    if (!readBlock(ExchangeStep::Model, ModelIdBlock, IdentityMs, data)) return false;
    // An identifier the codec knows names no model this program serves unless the model list
    // has an entry for it: a file saved from such a radio could not be opened again.
    if (plan_.modelNames.value(modelIndexFromBlock(data)).isEmpty()) {
      return fail(ExchangeStep::Model, ModelIdBlock,
                  Problem(wording(Wording::ModelUnknown).arg(BytesToHex(data))));
    }
    return true;
  }

  bool readOwnPart() {
    QByteArray data;
    events_.blockStarting(BandBlock);
    const Result<QByteArray> band =
        protocol_.readBlock(subject(ExchangeStep::Band), BandBlock, BlockMs);
    if (!band) return failOnLine(ExchangeStep::Band, BandBlock, band.problem());
    radio_.setBytes(BandBlock, band.value());
    const QString text = bandTextFromBlock(radio_.bytes(BandBlock));
    if (text != UnprogrammedBand && !plan_.bandEntries.contains(text)) {
      return fail(ExchangeStep::Band, BandBlock,
                  Problem(wording(Wording::BandNotListed)
                              .arg(text, plan_.bandEntries.join(QStringLiteral(", ")))));
    }
    events_.blockRead(BandBlock, radio_.bytes(BandBlock));

    for (int channel = 1; channel <= kChannelCount; ++channel) {
      if (stopped() || !readChannel(channel)) return false;
      advanceProgress();
    }
    if (stopped()) return false;
    if (!readBlock(ExchangeStep::RentalDtmf, RentalDtmfBlock, BlockMs, data)) return false;
    if (!readBlock(ExchangeStep::Settings, SettingsBlockA, BlockMs, data)) return false;
    if (!readBlock(ExchangeStep::Settings, SettingsBlockB, BlockMs, data)) return false;
    advanceProgress();
    return true;
  }

  bool readChannel(int channel) {
    result_.channel = channel;
    const quint16 address = channelAddress(channel);
    QByteArray data;
    if (!readBlock(ExchangeStep::Channel, address, ChannelReadMs, data)) return false;
    if (!readBlock(ExchangeStep::Channel, address + ChannelSecondBlockOffset, ChannelReadMs, data))
      return false;
    result_.channel = 0;
    return true;
  }

  bool writeOwnPart() {
    if (!checkWriteBand()) return false;
    if (!takeBackup()) return false;
    keepRadioValues();
    events_.phaseChanged(ExchangePhase::Write);
    const RadioImage& image = image_;
    if (image.holds(UserNameBlock) && !writeStep(ExchangeStep::UserName, UserNameBlock, WriteMs))
      return false;
    // A radio that does not yet hold the administrator gets it, with the date of this sale.
    if (radioAdministrator_ != plan_.administratorName) {
      if (!image.holds(AdministratorBlock)) return failUnencodable(ExchangeStep::Administrator);
      if (!writeStep(ExchangeStep::SalesDate, SalesDateBlock, WriteMs)) return false;
      if (!writeStep(ExchangeStep::Administrator, AdministratorBlock, WriteMs)) return false;
    }
    if (image.holds(FactoryDateBlock) &&
        !writeStep(ExchangeStep::FactoryDate, FactoryDateBlock, WriteMs))
      return false;
    if (image.holds(PasswordBlock) &&
        !writeStep(ExchangeStep::Password, PasswordBlock, WriteMs, Secrecy::MaskData))
      return false;
    return writeChannelsAndSettings() && verify();
  }

  // A restore: the backup's blocks that the radio's programming lets a write store, in the write's
  // order; never the password, the model or the band, and the identification only when asked.
  bool restoreOwnPart() {
    if (!checkRestoreTarget() || !checkRestoreRadio()) return false;
    if (!takeBackup()) return false;
    events_.phaseChanged(ExchangePhase::Write);
    if (plan_.restoreIdentity) {
      for (const auto& [step, address] : RestoredIdentity)
        if (!writeStep(step, address, WriteMs)) return false;
    }
    if (!writeChannelsAndSettings() || !verify()) return false;
    keepRestoredRadio();
    return true;
  }

  // A backup of another radio would give this one another radio's name and dates: it is written
  // only to a radio the user agreed to.
  bool checkRestoreRadio() {
    const RadioId radio = radioIdOf(radio_);
    if (radio == plan_.backupRadio || plan_.anyRadio || plan_.agreedRadio == radio) return true;
    return fail(ExchangeStep::OtherRadio, 0,
                Problem(wording(Wording::RestoreOtherRadio)
                            .arg(QFileInfo(plan_.backupFile).fileName(),
                                 radioIdText(plan_.backupRadio), radioIdText(radio)),
                        QString(), wording(Wording::RestoreOtherRadioAdvice)));
  }

  // What the radio holds after the restore: what was read of it, with the backup's blocks.
  void keepRestoredRadio() {
    RadioImage now = radio_;
    now.forget(PasswordBlock);
    QList<quint16> restored = backupBlocks();
    if (plan_.restoreIdentity) {
      for (const auto& identity : RestoredIdentity) restored << identity.second;
    }
    for (const quint16 address : restored) {
      if (plan_.image.holds(address)) now.setBytes(address, plan_.image.bytes(address));
    }
    result_.restoredFrom = plan_.backupFile;
    result_.restoredRadio = now;
  }

  // A radio of another band is never written: the band is checked before the first write.
  bool checkWriteBand() {
    const Result<QByteArray> read =
        protocol_.readBlock(subject(ExchangeStep::Band), BandBlock, BlockMs);
    if (!read) return failOnLine(ExchangeStep::Band, BandBlock, read.problem());
    radio_.setBytes(BandBlock, read.value());
    const QString band = bandTextFromBlock(radio_.bytes(BandBlock));
    if (band == UnprogrammedBand) {
      return fail(ExchangeStep::Band, BandBlock, Problem(wording(Wording::BandNotSet)));
    }
    if (band != plan_.selectedBand) {
      return fail(ExchangeStep::Band, BandBlock,
                  Problem(wording(Wording::BandNotSelected).arg(band, plan_.selectedBand),
                          QString(), wording(Wording::BandAdvice)));
    }
    return true;
  }

  // A backup goes back only to a radio of its own model and band.
  bool checkRestoreTarget() {
    const Result<QByteArray> read =
        protocol_.readBlock(subject(ExchangeStep::Band), BandBlock, BlockMs);
    if (!read) return failOnLine(ExchangeStep::Band, BandBlock, read.problem());
    radio_.setBytes(BandBlock, read.value());
    const int model = modelIndexFromBlock(radio_.bytes(ModelIdBlock));
    const QString band = bandTextFromBlock(radio_.bytes(BandBlock));
    if (model == plan_.backupModel && band == plan_.backupBand) return true;
    return fail(ExchangeStep::Restore, 0,
                Problem(wording(Wording::RestoreMismatch)
                            .arg(plan_.modelNames.value(plan_.backupModel, QStringLiteral("?")),
                                 plan_.backupBand,
                                 plan_.modelNames.value(model, QStringLiteral("?")), band)));
  }

  // Reads the blocks the write may change and keeps them as a backup file before the first write.
  bool takeBackup() {
    if (!plan_.safety.backup) return true;
    events_.phaseChanged(ExchangePhase::Backup);
    for (const quint16 address : backupBlocks()) {
      const int channel = channelOf(address);
      result_.channel = channel;
      const ExchangeStep step = stepOf(address);
      const Result<QByteArray> read =
          protocol_.readBlock(subject(step), address, channel > 0 ? ChannelReadMs : BlockMs);
      if (!read) return failOnLine(step, address, read.problem());
      radio_.setBytes(address, read.value());
      if (channel > 0 && address % ChannelStride != 0) advanceProgress();
    }
    result_.channel = 0;
    advanceProgress();
    RadioImage kept = radio_;
    kept.forget(PasswordBlock);
    const bool passwordSet = !passwordMatches(radio_.bytes(PasswordBlock), QString());
    const Result<QString> saved = plan_.keepBackup
                                      ? plan_.keepBackup(kept, passwordSet)
                                      : Result<QString>(Problem(wording(Wording::NoBackupFolder)));
    if (!saved) {
      return fail(ExchangeStep::Backup, 0,
                  Problem(wording(Wording::BackupNotSaved).arg(saved.problem().text()), QString(),
                          wording(Wording::BackupAdvice)));
    }
    result_.backupPath = saved.value();
    return true;
  }

  // The values the data does not carry go to the radio as the backup read them.
  void keepRadioValues() {
    for (const RadioField& field : plan_.keptFromRadio) {
      const quint16 address = quint16(field.block + field.byte / BlockSize);
      if (!image_.holds(address) || !radio_.holds(address)) continue;
      RadioField inBlock = field;
      inBlock.byte = field.byte % BlockSize;
      image_.setBytes(address, withFieldOf(image_.bytes(address), radio_.bytes(address), inBlock));
      result_.keptValues << fieldName(field);
    }
  }

  bool writeChannelsAndSettings() {
    for (int channel = 1; channel <= kChannelCount; ++channel) {
      if (stopped()) return false;
      result_.channel = channel;
      const quint16 address = channelAddress(channel);
      if (!writeStep(ExchangeStep::Channel, address, ChannelWriteMs)) return false;
      if (!writeStep(ExchangeStep::Channel, address + ChannelSecondBlockOffset, ChannelWriteMs))
        return false;
      result_.channel = 0;
      advanceProgress();
    }
    if (stopped()) return false;
    if (!writeStep(ExchangeStep::Settings, SettingsBlockA, WriteMs)) return false;
    if (!writeStep(ExchangeStep::Settings, SettingsBlockB, WriteMs)) return false;
    advanceProgress();
    if (stopped()) return false;
    if (!writeStep(ExchangeStep::RentalDtmf, RentalDtmfBlock, WriteMs)) return false;
    advanceProgress();
    return true;
  }

  // Writes a block of the plan's image unless the backup shows the radio already holds it.
  bool writeStep(ExchangeStep step, quint16 address, int limitMs,
                 Secrecy secrecy = Secrecy::Plain) {
    if (!image_.holds(address)) return true;
    ++result_.candidateBlocks;
    const WriteSafety& safety = plan_.safety;
    if (safety.backup && !safety.full && radio_.holds(address) &&
        radio_.bytes(address) == image_.bytes(address))
      return true;
    return writeBlock(step, address, limitMs, secrecy);
  }

  // Reads back every written block and compares it with the bytes sent.
  bool verify() {
    if (!plan_.safety.verify || written_.isEmpty()) {
      result_.verified = plan_.safety.verify;
      return true;
    }
    events_.phaseChanged(ExchangePhase::Verify);
    allWritten_ = true;
    for (const quint16 address : written_) {
      const int channel = channelOf(address);
      result_.channel = channel;
      const ExchangeStep step = stepOf(address);
      const Result<QByteArray> read =
          protocol_.readBlock(subject(step), address, channel > 0 ? ChannelReadMs : IdentityMs,
                              address == PasswordBlock ? Secrecy::MaskData : Secrecy::Plain);
      if (!read) return failOnLine(step, address, read.problem());
      if (read.value() == image_.bytes(address)) {
        matched_ << address;
      } else {
        result_.differing << address;
      }
    }
    result_.channel = 0;
    if (result_.differing.isEmpty()) {
      result_.verified = true;
      return true;
    }
    QString where = result_.backupPath.isEmpty()
                        ? wording(Wording::NoBackupTaken)
                        : wording(Wording::BackupIs).arg(result_.backupPath);
    return fail(
        ExchangeStep::Verify, result_.differing.constFirst(),
        Problem(wording(Wording::VerifyDiffers).arg(blocksInWords(result_.differing), where)));
  }

  // True, with the failure set, when the user asked to stop.
  bool stopped() {
    if (!events_.stopRequested()) return false;
    fail(ExchangeStep::Stopped, 0, Problem(wording(stoppedWording(plan_.kind))));
    return true;
  }

  // The administrator name has no encoding: the write's check before the first frame does not
  // cover it, as only a radio that lacks the administrator needs it.
  bool failUnencodable(ExchangeStep step) {
    return fail(step, 0, Problem(Problem(plan_.administratorProblem).text()));
  }

  // The message of a failed exchange: the reason, what a write had stored, the advice.
  void composeMessage() {
    result_.kind = plan_.kind;
    result_.written = written_;
    if (result_.ok) return;
    // A write tells what it stored: the radio may now hold a mix of old and new data.
    // Once the verify began, every block was written and acknowledged.
    // A backup that was not saved says itself that nothing was written.
    if ((plan_.kind == ExchangeKind::Write || plan_.kind == ExchangeKind::Restore) &&
        result_.step != ExchangeStep::Backup) {
      result_.stored = allWritten_ ? describeWholeWrite(written_, matched_, result_.differing)
                                   : describeWritten(written_);
    }
    result_.message =
        joinSentences({result_.problem.placedWhat(), result_.stored, result_.problem.advice});
  }

  BlockProtocol& protocol_;
  const ExchangePlan& plan_;
  ExchangeEvents& events_;
  // The blocks to write: the plan's, with the values kept from the radio.
  RadioImage image_;
  ExchangeResult result_;
  QList<quint16> written_;
  // The verify has begun, and the written blocks that read back as they were sent.
  bool allWritten_ = false;
  QList<quint16> matched_;
  QString radioAdministrator_;
  // What the radio holds, as far as this exchange has read it (the password included, which
  // never leaves the worker).
  RadioImage radio_;
  int progress_ = 0;
  int maximum_ = ExchangeProgressMaximum;
};

}  // namespace

ExchangeResult ExchangeResult::failed(ExchangeStep step, const Problem& problem) {
  ExchangeResult result;
  result.step = step;
  result.problem = Problem(problem.text());
  result.message = result.problem.what;
  return result;
}

namespace {

// Channel numbers in words: a run of three or more as "1 to 15", the others one by one.
QString channelNumbersInWords(const QList<int>& channels) {
  QStringList parts;
  for (qsizetype i = 0; i < channels.size();) {
    qsizetype last = i;
    while (last + 1 < channels.size() && channels.at(last + 1) == channels.at(last) + 1) ++last;
    if (last - i >= 2) {
      parts << wording(Wording::ChannelRun).arg(channels.at(i)).arg(channels.at(last));
    } else {
      for (qsizetype j = i; j <= last; ++j) parts << QString::number(channels.at(j));
    }
    i = last + 1;
  }
  return listInWords(parts);
}

// The blocks written, as the subject of a sentence ("channels 2 and 10 and the function
// settings"), and whether it takes a plural verb.
struct WrittenSubject {
  QString words;
  bool plural = false;
};

WrittenSubject writtenSubject(const QList<quint16>& blocks) {
  QStringList items;
  qsizetype channelsAt = -1;  // where the channels stand among the items, in the write's order
  QList<int> whole;           // channels with both blocks written
  QStringList parts;          // the channels with one block written
  for (const quint16 address : blocks) {
    const int channel = channelOf(address);
    if (channel == 0) {
      // The second settings block completes what the first began.
      if (address == SettingsBlockB && items.endsWith(writtenBlockName(SettingsBlockA)))
        items.removeLast();
      items << writtenBlockName(address);
      continue;
    }
    if (channelsAt < 0) channelsAt = items.size();
    const quint16 first = channelAddress(channel);
    const quint16 other = address == first ? quint16(first + ChannelSecondBlockOffset) : first;
    if (whole.contains(channel)) continue;
    if (blocks.contains(other)) {
      whole << channel;
    } else {
      parts << wording(address == first ? Wording::WrittenFrequencies : Wording::WrittenTones)
                   .arg(channel);
    }
  }
  std::sort(whole.begin(), whole.end());
  QStringList channels;
  if (whole.size() == 1) channels << wording(Wording::BlockChannel).arg(whole.constFirst());
  if (whole.size() > 1)
    channels << wording(Wording::StepChannels).arg(channelNumbersInWords(whole));
  channels << parts;
  for (const QString& channel : channels) items.insert(channelsAt++, channel);
  // "Channels 2 and 10 were", "the frequencies of channel 1 were", "the user name was".
  const bool plural = items.size() > 1 || whole.size() > 1 || !parts.isEmpty();
  return {capitalized(listInWords(items)), plural};
}

}  // namespace

QString describeWritten(const QList<quint16>& blocks) {
  if (blocks.isEmpty()) return wording(Wording::NothingWritten);
  const WrittenSubject subject = writtenSubject(blocks);
  return wording(subject.plural ? Wording::WrittenMany : Wording::WrittenOne).arg(subject.words);
}

QString describeWholeWrite(const QList<quint16>& written, const QList<quint16>& matched,
                           const QList<quint16>& differing) {
  if (written.isEmpty()) return wording(Wording::NothingWritten);
  const WrittenSubject subject = writtenSubject(written);
  QStringList sentences{
      wording(subject.plural ? Wording::WrittenWholeMany : Wording::WrittenWholeOne)
          .arg(subject.words)};
  QList<quint16> unverified;
  for (const quint16 address : written) {
    if (!matched.contains(address) && !differing.contains(address)) unverified << address;
  }
  // A channel of which a block read back different is not named as read back as written.
  QList<quint16> confirmed;
  for (const quint16 address : matched) {
    const int channel = channelOf(address);
    if (channel == 0 || std::none_of(differing.begin(), differing.end(), [channel](quint16 other) {
          return channelOf(other) == channel;
        }))
      confirmed << address;
  }
  if (!confirmed.isEmpty())
    sentences << wording(Wording::ReadBackAsWritten).arg(blocksInWords(confirmed));
  if (!unverified.isEmpty())
    sentences << wording(Wording::NotVerified).arg(blocksInWords(unverified));
  return sentences.join(QLatin1Char(' '));
}

QString stepName(ExchangeStep step) {
  if (const BlockRow* row = stepRow(step)) return QString::fromLatin1(row->holds);
  switch (step) {
    case ExchangeStep::None:
      return QString();
    case ExchangeStep::Busy:
      return QStringLiteral("exchange");
    case ExchangeStep::Refused:
      return QStringLiteral("write check");
    case ExchangeStep::Port:
      return QStringLiteral("port");
    case ExchangeStep::Handshake:
      return QStringLiteral("hand-shake");
    case ExchangeStep::Channel:
      return QStringLiteral("channel");
    case ExchangeStep::Backup:
      return QStringLiteral("backup");
    case ExchangeStep::Verify:
      return QStringLiteral("verify");
    case ExchangeStep::Stopped:
      return QStringLiteral("stop");
    case ExchangeStep::Restore:
      return QStringLiteral("restore check");
    case ExchangeStep::OtherRadio:
      return QStringLiteral("other radio");
    default:
      // The steps of a block have their word in the block table.
      return QString();
  }
}

RadioId radioIdOf(const RadioImage& identification) {
  RadioId id;
  if (identification.holds(UserNameBlock))
    id.user = nameFromBlock(identification.bytes(UserNameBlock));
  if (identification.holds(FactoryDateBlock))
    id.factoryDate = dateFromBlock(identification.bytes(FactoryDateBlock));
  return id;
}

QString radioIdText(const RadioId& id) {
  if (id.user.isEmpty()) return wording(Wording::RadioWithoutUser).arg(id.factoryDate);
  return wording(Wording::RadioOfUser).arg(withControlsEscaped(id.user), id.factoryDate);
}

QList<quint16> backupBlocks() {
  QList<quint16> blocks;
  for (int channel = 1; channel <= kChannelCount; ++channel) {
    blocks << channelAddress(channel)
           << quint16(channelAddress(channel) + ChannelSecondBlockOffset);
  }
  blocks << SettingsBlockA << SettingsBlockB << RentalDtmfBlock;
  return blocks;
}

QString blocksInWords(const QList<quint16>& blocks) {
  QStringList channels;
  QStringList others;
  for (const quint16 address : blocks) {
    const int channel = channelOf(address);
    if (channel > 0) {
      if (!channels.contains(QString::number(channel))) channels << QString::number(channel);
      continue;
    }
    const QString name = listedBlockName(address);
    if (!others.contains(name)) others << name;
  }
  QStringList groups;
  if (channels.size() == 1) groups << wording(Wording::BlockChannel).arg(channels.constFirst());
  if (channels.size() > 1)
    groups << wording(Wording::StepChannels).arg(channels.join(QStringLiteral(", ")));
  groups << others;
  return groups.join(QStringLiteral("; "));
}

QString writeSummary(const ExchangeResult& result) {
  QString line = QStringLiteral("Wrote %1 of %2 blocks")
                     .arg(result.written.size())
                     .arg(result.candidateBlocks);
  if (!result.written.isEmpty()) line += QStringLiteral(" (%1)").arg(blocksInWords(result.written));
  if (result.verified && !result.written.isEmpty()) line += QStringLiteral(", verified");
  if (!result.keptValues.isEmpty())
    line += QStringLiteral("; kept the radio's %1").arg(listInWords(result.keptValues));
  if (!result.backupPath.isEmpty()) line += QStringLiteral("; backup %1").arg(result.backupPath);
  return line;
}

ExchangeResult runExchange(BlockProtocol& protocol, const ExchangePlan& plan,
                           ExchangeEvents& events) {
  return ExchangeRunner(protocol, plan, events).run();
}

bool radioAnswers(BlockProtocol& protocol, const QString& handshakeWord) {
  if (!protocol.handshake(handshakeRule(handshakeWord))) return false;
  protocol.end(EndFrame, EndWait);
  return true;
}

}  // namespace q5
