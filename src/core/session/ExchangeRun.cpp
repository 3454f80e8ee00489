#include "session/ExchangeRun.h"

#include "protocol/BlockProtocol.h"
#include "radio/FailureText.h"
#include "radio/IdentityBlocks.h"
#include "radio/MemoryMap.h"

namespace q5 {

using namespace memorymap;

namespace {

// Pauses around reopening the port. A pause ends early when RxHex still holds six characters
// from an earlier exchange, so only the first exchange of a run waits them out.
constexpr ReplyWait Settle{6, 150};

constexpr int HandshakeAttempts = 4;
// The wait ends early once a full handshake reply has arrived, so only a missing or short reply
// uses up the 150.
constexpr ReplyWait HandshakeWait{HandshakeReplyHexLength, 150};

// Time limits of the requests, in milliseconds.
constexpr int DateAndAdministratorMs = 180;  // 4060 and 4068, the first blocks asked for
constexpr int IdentityMs = 150;
constexpr int ChannelReadMs = 100;
constexpr int BlockMs = 150;
constexpr int WriteMs = 100;
// A channel block gets 200 ms, twice the limit of the other blocks.
constexpr int ChannelWriteMs = 200;

// After the end frame: whatever arrives within this time is ignored. A read's end returns at
// once because RxHex still holds the last reply.
constexpr ReplyWait EndWait{4, 70};

// What each block a write can store is, in the user's words. A channel's first block holds its
// frequencies, the second its tones and flags; the function settings take two blocks.
QString writtenBlockName(quint16 address) {
  switch (address) {
    case UserNameBlock:
      return QStringLiteral("the user name");
    case SalesDateBlock:
      return QStringLiteral("the sales date");
    case AdministratorBlock:
      return QStringLiteral("the administrator name");
    case FactoryDateBlock:
      return QStringLiteral("the factory date");
    case PasswordBlock:
      return QStringLiteral("the new password");
    case SettingsBlockA:
      return QStringLiteral("the first half of the function settings");
    case SettingsBlockB:
      return QStringLiteral("the function settings");
    case RentalDtmfBlock:
      return QStringLiteral("the rental and DTMF block");
  }
  return QStringLiteral("block %1").arg(blockText(address));
}

// One exchange, step by step. Each step returns false when the exchange must stop; the failure
// is then in result_.
class ExchangeRunner {
 public:
  ExchangeRunner(BlockProtocol& protocol, const ExchangePlan& plan, ExchangeEvents& events)
      : protocol_(protocol), plan_(plan), events_(events) {}

  ExchangeResult run() {
    result_.ok = true;
    if (fromProblem(ExchangeStep::Port, 0, protocol_.reopenPort(Settle))) {
      setProgress(0);
      if (handshake() && identify()) {
        setProgressMaximum(ExchangeProgressMaximum);
        if (plan_.kind == ExchangeKind::Read) {
          readOwnPart();
        } else if (plan_.kind == ExchangeKind::Write) {
          writeOwnPart();
        }
      }
      protocol_.end(EndFrame, EndWait);
    }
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

  // Records the failure and returns false, so a step can end with `return fail(...)`. The advice
  // is kept apart from the message because composeMessage() puts the list of written blocks
  // between them.
  bool fail(ExchangeStep step, quint16 address, const Problem& problem) {
    result_.ok = false;
    result_.step = step;
    result_.address = address;
    result_.message = problem.what;
    advice_ = problem.advice;
    return false;
  }
  bool fromProblem(ExchangeStep step, quint16 address, const Done& done) {
    return done ? true : fail(step, address, done.problem());
  }

  // The words for what a step reads or writes: "the sales date", "channel 5".
  QString subject(ExchangeStep step) const {
    switch (step) {
      case ExchangeStep::Channel:
        return QStringLiteral("channel %1").arg(result_.channel);
      case ExchangeStep::Administrator:
        return QStringLiteral("the administrator name");
      case ExchangeStep::RentalDtmf:
        return QStringLiteral("the rental and DTMF block");
      default:
        return QStringLiteral("the ") + stepName(step);
    }
  }

  bool readBlock(ExchangeStep step, quint16 address, int limitMs, QString& data,
                 Secrecy secrecy = Secrecy::Plain) {
    events_.blockStarting(address);
    const Result<QString> read = protocol_.readBlock(subject(step), address, limitMs, secrecy);
    if (!read) return fail(step, address, read.problem());
    data = read.value();
    // The password stays in the worker: nothing outside needs the radio's secret.
    if (address != PasswordBlock) events_.blockRead(address, data);
    return true;
  }

  // Sends the plan's bytes for one block; the image must hold it, which writeStep() checks first.
  // radio_ is not updated, so it keeps what the radio held before the write.
  bool writeBlock(ExchangeStep step, quint16 address, int limitMs,
                  Secrecy secrecy = Secrecy::Plain) {
    const QString data = plan_.image.block(address);
    if (!fromProblem(step, address,
                     protocol_.writeBlock(subject(step), address, data, limitMs, secrecy)))
      return false;
    // Added only after the protocol reports success, so a block whose write failed is not listed
    // as written.
    written_ << address;
    return true;
  }

  bool handshake() {
    const QString& word = plan_.handshakeWord;
    const HandshakeRule rule{QStringLiteral("the hand-shake"),
                             word,
                             handshakeFrame(word),
                             handshakeReply(word),
                             HandshakeAttempts,
                             HandshakeWait,
                             std::nullopt};
    return fromProblem(ExchangeStep::Handshake, 0, protocol_.handshake(rule));
  }

  bool identify() {
    QString data;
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
      return fail(ExchangeStep::Password, PasswordBlock,
                  Problem(QStringLiteral("The communication password entered does not match the "
                                         "one set in the radio."),
                          QString(), QStringLiteral("Enter the radio's password and try again.")));
    }

    if (!readBlock(ExchangeStep::Model, ModelIdBlock, IdentityMs, data)) return false;
    if (modelIndexFromBlock(data) < 0) {
      return fail(ExchangeStep::Model, ModelIdBlock,
                  Problem(QStringLiteral("The radio's model identifier %1 names no model this "
                                         "program serves.")
                              .arg(data)));
    }
    return true;
  }

  bool readOwnPart() {
    QString data;
    events_.blockStarting(BandBlock);
    const Result<QString> band =
        protocol_.readBlock(subject(ExchangeStep::Band), BandBlock, BlockMs);
    if (!band) return fail(ExchangeStep::Band, BandBlock, band.problem());
    const QString text = bandTextFromBlock(band.value());
    if (text != UnprogrammedBand && !plan_.bandEntries.contains(text)) {
      return fail(ExchangeStep::Band, BandBlock,
                  Problem(QStringLiteral("The radio's band %1 is not in the band list (%2).")
                              .arg(text, plan_.bandEntries.join(QStringLiteral(", ")))));
    }
    events_.blockRead(BandBlock, band.value());

    for (int channel = 1; channel <= kChannelCount; ++channel) {
      if (!readChannel(channel)) return false;
      advanceProgress();
    }
    if (!readBlock(ExchangeStep::RentalDtmf, RentalDtmfBlock, BlockMs, data)) return false;
    if (!readBlock(ExchangeStep::Settings, SettingsBlockA, BlockMs, data)) return false;
    if (!readBlock(ExchangeStep::Settings, SettingsBlockB, BlockMs, data)) return false;
    advanceProgress();
    return true;
  }

  // result_.channel is set before the first read and cleared only after both succeed, so a failed
  // result still names its channel.
  bool readChannel(int channel) {
    result_.channel = channel;
    const quint16 address = channelAddress(channel);
    QString data;
    if (!readBlock(ExchangeStep::Channel, address, ChannelReadMs, data)) return false;
    if (!readBlock(ExchangeStep::Channel, address + ChannelSecondBlockOffset, ChannelReadMs, data))
      return false;
    result_.channel = 0;
    return true;
  }

  bool writeOwnPart() {
    // A radio of another band is never written: the band is checked before the first write.
    const Result<QString> read =
        protocol_.readBlock(subject(ExchangeStep::Band), BandBlock, BlockMs);
    if (!read) return fail(ExchangeStep::Band, BandBlock, read.problem());
    const QString band = bandTextFromBlock(read.value());
    if (band == UnprogrammedBand) {
      return fail(ExchangeStep::Band, BandBlock,
                  Problem(QStringLiteral("The radio has no band set.")));
    }
    if (band != plan_.selectedBand) {
      return fail(ExchangeStep::Band, BandBlock,
                  Problem(QStringLiteral("The radio's band %1 is not the selected band \"%2\".")
                              .arg(band, plan_.selectedBand),
                          QString(), QStringLiteral("Select the radio's band and write again.")));
    }

    const RadioImage& image = plan_.image;
    if (image.holds(UserNameBlock) && !writeBlock(ExchangeStep::UserName, UserNameBlock, WriteMs))
      return false;
    // A radio that does not yet hold the administrator gets it, with the date of this sale.
    if (radioAdministrator_ != plan_.administratorName) {
      if (!image.holds(AdministratorBlock)) return failUnencodable(ExchangeStep::Administrator);
      if (!writeBlock(ExchangeStep::SalesDate, SalesDateBlock, WriteMs)) return false;
      if (!writeBlock(ExchangeStep::Administrator, AdministratorBlock, WriteMs)) return false;
    }
    if (image.holds(FactoryDateBlock) &&
        !writeBlock(ExchangeStep::FactoryDate, FactoryDateBlock, WriteMs))
      return false;
    if (image.holds(PasswordBlock) &&
        !writeBlock(ExchangeStep::Password, PasswordBlock, WriteMs, Secrecy::MaskData))
      return false;

    for (int channel = 1; channel <= kChannelCount; ++channel) {
      result_.channel = channel;
      const quint16 address = channelAddress(channel);
      if (!writeBlock(ExchangeStep::Channel, address, ChannelWriteMs)) return false;
      if (!writeBlock(ExchangeStep::Channel, address + ChannelSecondBlockOffset, ChannelWriteMs))
        return false;
      result_.channel = 0;
      advanceProgress();
    }

    if (!writeBlock(ExchangeStep::Settings, SettingsBlockA, WriteMs)) return false;
    if (!writeBlock(ExchangeStep::Settings, SettingsBlockB, WriteMs)) return false;
    advanceProgress();
    if (!writeBlock(ExchangeStep::RentalDtmf, RentalDtmfBlock, WriteMs)) return false;
    advanceProgress();
    return true;
  }

  // The administrator name has no encoding: the write's check before the first frame does not
  // cover it, as only a radio that lacks the administrator needs it.
  bool failUnencodable(ExchangeStep step) {
    return fail(step, 0, Problem(plan_.administratorProblem + QLatin1Char('.')));
  }

  // The message of a failed exchange: the reason, what a write had stored, the advice.
  void composeMessage() {
    if (result_.ok) return;
    QStringList sentences{result_.message};
    // A write tells what it stored: the radio may now hold a mix of old and new data.
    if (plan_.kind == ExchangeKind::Write) {
      result_.written = written_;
      sentences << describeWritten(written_);
    }
    if (!advice_.isEmpty()) sentences << advice_;
    result_.message = sentences.join(QLatin1Char(' '));
  }

  BlockProtocol& protocol_;
  const ExchangePlan& plan_;
  ExchangeEvents& events_;
  ExchangeResult result_;
  QString advice_;
  QList<quint16> written_;
  QString radioAdministrator_;
  int progress_ = 0;
  int maximum_ = ExchangeProgressMaximum;
};

}  // namespace

// For a failure that comes with no exchange behind it: the message is the problem's whole text,
// with no list of written blocks.
ExchangeResult ExchangeResult::failed(ExchangeStep step, const Problem& problem) {
  ExchangeResult result;
  result.step = step;
  result.message = problem.text();
  return result;
}

QString describeWritten(const QList<quint16>& blocks) {
  if (blocks.isEmpty()) return QStringLiteral("Nothing was written to the radio.");
  QStringList items;
  qsizetype channelsAt = -1;  // where the channels stand among the items, in the write's order
  int wholeChannels = 0;      // channels 1 to wholeChannels have both blocks written
  int halfChannel = 0;        // a channel whose frequencies were written but not its second block
  for (const quint16 address : blocks) {
    const int offset = address - ChannelBlockBase;
    if (offset >= 0 && offset < kChannelCount * ChannelStride) {
      if (channelsAt < 0) channelsAt = items.size();
      const int channel = offset / ChannelStride + 1;
      if (offset % ChannelStride == 0) {
        halfChannel = channel;
      } else if (channel == halfChannel) {
        halfChannel = 0;
        wholeChannels = channel;
      }
      continue;
    }
    // The second settings block completes what the first began.
    if (address == SettingsBlockB && items.endsWith(writtenBlockName(SettingsBlockA)))
      items.removeLast();
    items << writtenBlockName(address);
  }
  QStringList channels;
  if (wholeChannels == 1) channels << QStringLiteral("channel 1");
  if (wholeChannels > 1) channels << QStringLiteral("channels 1 to %1").arg(wholeChannels);
  if (halfChannel > 0) channels << QStringLiteral("the frequencies of channel %1").arg(halfChannel);
  for (const QString& channel : channels) items.insert(channelsAt++, channel);

  // "Channels 1 to 15 were", "the frequencies of channel 1 were", "the user name was".
  const bool plural =
      items.size() > 1 || wholeChannels > 1 || (halfChannel > 0 && wholeChannels == 0);
  return QStringLiteral("%1 %2 written; the radio now holds part of the new data.")
      .arg(capitalized(listInWords(items)),
           plural ? QStringLiteral("were") : QStringLiteral("was"));
}

QString stepName(ExchangeStep step) {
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
    case ExchangeStep::SalesDate:
      return QStringLiteral("sales date");
    case ExchangeStep::Administrator:
      return QStringLiteral("administrator");
    case ExchangeStep::FactoryDate:
      return QStringLiteral("factory date");
    case ExchangeStep::UserName:
      return QStringLiteral("user name");
    case ExchangeStep::Password:
      return QStringLiteral("password");
    case ExchangeStep::Model:
      return QStringLiteral("model");
    case ExchangeStep::Band:
      return QStringLiteral("band");
    case ExchangeStep::Channel:
      return QStringLiteral("channel");
    case ExchangeStep::Settings:
      return QStringLiteral("function settings");
    case ExchangeStep::RentalDtmf:
      return QStringLiteral("rental and DTMF");
  }
  return QString();
}

ExchangeResult runExchange(BlockProtocol& protocol, const ExchangePlan& plan,
                           ExchangeEvents& events) {
  // Each exchange gets a fresh runner, so no written blocks, progress or radio data carry over
  // from an earlier one.
  return ExchangeRunner(protocol, plan, events).run();
}

}  // namespace q5
