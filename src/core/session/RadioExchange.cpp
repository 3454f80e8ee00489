#include "session/RadioExchange.h"

#include "controls/SystemLocale.h"
#include "radio/ChannelRecord.h"
#include "radio/FailureText.h"
#include "radio/IdentityBlocks.h"
#include "radio/MemoryMap.h"
#include "radio/RentalBlock.h"
#include "radio/SettingsRecord.h"
#include "session/Session.h"
#include "session/SettingsBinding.h"

namespace q5 {

using namespace memorymap;

namespace {

// Pauses around reopening the port. A pause ends early when RxHex still holds six characters
// from an earlier exchange, so only the first exchange of a run waits them out.
constexpr int SettleCount = 6;
constexpr int SettleMs = 150;

constexpr int HandshakeAttempts = 4;
constexpr int HandshakeMs = 150;

// Time limits of the requests, in milliseconds.
constexpr int DateAndAdministratorMs = 180;  // 4060 and 4068, the first blocks asked for
constexpr int IdentityMs = 150;
constexpr int ChannelReadMs = 100;
constexpr int BlockMs = 150;
constexpr int WriteMs = 100;
constexpr int ChannelWriteMs = 200;

// After the end frame: whatever arrives within this time is ignored. A read's end returns at
// once because RxHex still holds the last reply.
constexpr int EndFrameCount = 4;
constexpr int EndFrameMs = 70;

constexpr int ProgressPerStep = 5;
constexpr int ProgressMaximum = kChannelCount * ProgressPerStep + 20;

// The channel columns in the order a read fills them: the receive frequency decides whether
// anything else is shown.
constexpr int ChannelDecodeOrder[] = {3, 2, 4, 7, 10, 11, 8, 5, 9, 6};

QString blockText(quint16 address) {
  return QStringLiteral("%1").arg(address, 4, 16, QLatin1Char('0')).toUpper();
}

// Why a read reply does not pass, without its data (the password block's reply is a secret).
QString readReplyProblem(const QString& rxHex) {
  if (rxHex.isEmpty()) return QStringLiteral("no reply");
  if (!isReadReply(rxHex))
    return QStringLiteral("a reply beginning with %1 instead of %2")
        .arg(rxHex.left(2), WriteCommand);
  return QStringLiteral("a reply of %1 of its %2 characters")
      .arg(rxHex.size())
      .arg(ReadReplyHexLength);
}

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

}  // namespace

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

RadioExchange::RadioExchange(Session& session, QObject* parent)
    : QObject(parent),
      session_(session),
      clock_([] { return QDateTime::currentDateTime(); }),
      progressMaximum_(ProgressMaximum) {}

ExchangeResult RadioExchange::run(ExchangeKind kind) {
  if (running_) {
    ExchangeResult busy;
    busy.step = ExchangeStep::Busy;
    busy.message = QStringLiteral("An exchange with the radio is already running.");
    return busy;
  }
  result_ = ExchangeResult();
  result_.ok = true;
  advice_.clear();
  written_.clear();

  if (kind == ExchangeKind::Write) {
    // Nothing goes on the line, not even the hand-shake, for a write that could not finish.
    const QString refusal = writeRefusal();
    if (!refusal.isEmpty()) {
      failRefused(ExchangeStep::Refused, refusal);
      emit finished(result_);
      return result_;
    }
  }

  setRunning(true);
  if (reopenPort()) {
    setProgress(0);
    if (handshake() && identify()) {
      setProgressMaximum(ProgressMaximum);
      if (kind == ExchangeKind::Read) {
        readOwnPart();
      } else if (kind == ExchangeKind::Write) {
        writeOwnPart();
      }
    }
    endExchange();
  }
  composeMessage(kind);
  setRunning(false);
  if (result_.ok) setProgress(progressMaximum_);
  emit finished(result_);
  return result_;
}

QString RadioExchange::writeRefusal() const {
  QStringList problems;
  const auto check = [&problems](const Encoded& encoded, const QString& what) {
    if (encoded.ok()) return;
    problems << (what.isEmpty() ? encoded.problem : what + QStringLiteral(": ") + encoded.problem);
  };
  const DeviceInfo& info = session_.deviceInfo;
  if (info.CheckBox2.isChecked())
    check(nameBlock(info.Edit8.text()), QStringLiteral("User name to write"));
  const FunctionSettings& functions = session_.functions;
  if (functions.CheckBox35.isChecked()) check(passwordBlock(functions.Edit20.text()), QString());
  // Every cell is checked, not only whether it encodes: a frequency outside the selected band
  // or a CTCSS tone the radio does not decode would be stored but not used as meant.
  const std::optional<BandEdges> band = bandEdgesOf(session_.shell.bandText());
  for (int channel = 1; channel <= kChannelCount; ++channel) {
    problems << channelProblems(channel, rowCells(session_.channels, channel), session_.words(),
                                band);
  }
  for (const QString& unheld : functions.unheldValues()) {
    QString problem = unheld;
    problem[0] = problem[0].toUpper();
    problems << problem;
  }
  check(encodeSettings(settingsValuesOf(functions)), QString());
  check(encodeRentalDtmf(rentalDtmfValuesOf(functions)), QString());
  return problems.join(QLatin1Char('\n'));
}

void RadioExchange::setRunning(bool running) {
  if (running == running_) return;
  running_ = running;
  emit runningChanged(running);
}

void RadioExchange::setProgress(int value) {
  progress_ = value;
  emit progressChanged(progress_, progressMaximum_);
}

void RadioExchange::advanceProgress() {
  setProgress(progress_ + ProgressPerStep);
}

void RadioExchange::setProgressMaximum(int maximum) {
  progressMaximum_ = maximum;
  emit progressChanged(progress_, progressMaximum_);
}

bool RadioExchange::fail(ExchangeStep step, quint16 address, const QString& reason,
                         const QString& advice) {
  result_.ok = false;
  result_.step = step;
  result_.address = address;
  result_.message = reason;
  advice_ = advice;
  return false;
}

bool RadioExchange::failRefused(ExchangeStep step, const QString& problem) {
  return fail(step, 0,
              QStringLiteral("The radio was not written, because these values cannot be "
                             "stored in it:\n%1")
                  .arg(problem));
}

bool RadioExchange::failToSend(ExchangeStep step, quint16 address) {
  return fail(step, address,
              QStringLiteral("The request for %1 could not be sent: %2.")
                  .arg(subject(step), session_.link.lastError()));
}

QString RadioExchange::subject(ExchangeStep step) const {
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

void RadioExchange::composeMessage(ExchangeKind kind) {
  if (result_.ok) return;
  QStringList sentences{result_.message};
  // A write tells what it stored: the radio may now hold a mix of old and new data.
  if (kind == ExchangeKind::Write) {
    result_.written = written_;
    sentences << describeWritten(written_);
  }
  if (!advice_.isEmpty()) sentences << advice_;
  result_.message = sentences.join(QLatin1Char(' '));
}

bool RadioExchange::reopenPort() {
  SerialLink& link = session_.link;
  link.closePort();
  link.WaitReply(SettleCount, SettleMs);
  QString error;
  if (!link.openPort(&error)) {
    return fail(ExchangeStep::Port, 0,
                QStringLiteral("The port could not be opened again: %1.").arg(error));
  }
  link.WaitReply(SettleCount, SettleMs);
  return true;
}

bool RadioExchange::handshake() {
  SerialLink& link = session_.link;
  const QString word = session_.shell.HandshakeWord();
  const QString frame = handshakeFrame(word);
  const QString reply = handshakeReply(word);
  for (int attempt = 1; attempt <= HandshakeAttempts; ++attempt) {
    if (!link.SendRequest(frame, HandshakeReplyHexLength, HandshakeMs))
      return failToSend(ExchangeStep::Handshake, 0);
    if (link.RxHex() == reply) return true;
  }
  const FailureText text =
      unansweredHandshake(QStringLiteral("the hand-shake"), HandshakeAttempts, link, word);
  return fail(ExchangeStep::Handshake, 0, text.reason, text.advice);
}

bool RadioExchange::readBlock(ExchangeStep step, quint16 address, int limitMs, QString& data,
                              Secrecy secrecy) {
  SerialLink& link = session_.link;
  if (!link.SendRequest(readRequest(address), ReadReplyHexLength, limitMs, secrecy))
    return failToSend(step, address);
  const QString& rx = link.RxHex();
  // A reply that began well but is short when the wait ends cannot be decoded: it fails too.
  if (!isReadReply(rx) || rx.size() < ReadReplyHexLength) {
    return fail(step, address,
                QStringLiteral("The radio did not answer the read of %1, block %2 (%3).")
                    .arg(subject(step), blockText(address), readReplyProblem(rx)),
                linkAdvice(link, QStringLiteral("try again")));
  }
  data = rx.mid(ReadReplyDataPosition, BlockHexLength);
  return true;
}

bool RadioExchange::writeBlock(ExchangeStep step, quint16 address, const QString& data, int limitMs,
                               Secrecy secrecy) {
  SerialLink& link = session_.link;
  if (!link.SendRequest(writeRequest(address, data), int(Acknowledge.size()), limitMs, secrecy))
    return failToSend(step, address);
  if (link.RxHex() == Acknowledge) {
    written_ << address;
    return true;
  }
  return fail(step, address,
              QStringLiteral("The radio did not acknowledge the write of %1, block %2, within %3 "
                             "ms (%4).")
                  .arg(subject(step), blockText(address))
                  .arg(limitMs)
                  .arg(replyText(link.RxHex(), secrecy)),
              linkAdvice(link, QStringLiteral("write again")));
}

bool RadioExchange::identify() {
  DeviceInfo& info = session_.deviceInfo;
  QString data;
  if (!readBlock(ExchangeStep::SalesDate, SalesDateBlock, DateAndAdministratorMs, data))
    return false;
  info.Edit4.setText(dateFromBlock(data));
  if (!readBlock(ExchangeStep::Administrator, AdministratorBlock, DateAndAdministratorMs, data))
    return false;
  info.Edit3.setText(nameFromBlock(data));
  if (!readBlock(ExchangeStep::FactoryDate, FactoryDateBlock, IdentityMs, data)) return false;
  info.Edit5.setText(dateFromBlock(data));
  if (!readBlock(ExchangeStep::UserName, UserNameBlock, IdentityMs, data)) return false;
  info.Edit9.setText(nameFromBlock(data));

  if (!readBlock(ExchangeStep::Password, PasswordBlock, IdentityMs, data, Secrecy::MaskData))
    return false;
  if (!passwordMatches(data, session_.functions.Edit221.text())) {
    return fail(ExchangeStep::Password, PasswordBlock,
                QStringLiteral("The communication password entered does not match the one set "
                               "in the radio."),
                QStringLiteral("Enter the radio's password and try again."));
  }

  if (!readBlock(ExchangeStep::Model, ModelIdBlock, IdentityMs, data)) return false;
  const int model = modelIndexFromBlock(data);
  if (model < 0) {
    return fail(ExchangeStep::Model, ModelIdBlock,
                QStringLiteral("The radio's model identifier %1 names no model this program "
                               "serves.")
                    .arg(data));
  }
  ShellState& shell = session_.shell;
  if (shell.ComboBox11.index() != model) {
    shell.ComboBox11.setIndex(model);
    shell.ComboBox11Change();
  }
  return true;
}

bool RadioExchange::readOwnPart() {
  ShellState& shell = session_.shell;
  FunctionSettings& functions = session_.functions;
  QString data;

  if (!readBlock(ExchangeStep::Band, BandBlock, BlockMs, data)) return false;
  const QString band = bandTextFromBlock(data);
  if (band != UnprogrammedBand) {
    const int entry = int(shell.ComboBand.entries().indexOf(band));
    if (entry < 0) {
      return fail(ExchangeStep::Band, BandBlock,
                  QStringLiteral("The radio's band %1 is not in the band list (%2).")
                      .arg(band, shell.ComboBand.entries().join(QStringLiteral(", "))));
    }
    shell.ComboBand.setIndex(entry);
    shell.setCaption(shell.ComboBox11.text() + QStringLiteral("     [") + shell.ComboBand.text() +
                     QLatin1Char(']'));
    session_.deviceInfo.Edit1.setText(shell.ComboBox11.text());
    session_.deviceInfo.Edit2.setText(shell.ComboBand.text());
  }

  for (int channel = 1; channel <= kChannelCount; ++channel) {
    if (!readChannel(channel)) return false;
    advanceProgress();
  }

  if (!readBlock(ExchangeStep::RentalDtmf, RentalDtmfBlock, BlockMs, data)) return false;
  const QString note =
      showRentalDtmf(functions, decodeRentalDtmf(data, functions.ComboBox16.count()));
  if (!note.isEmpty()) result_.notes << note;

  QString record;
  if (!readBlock(ExchangeStep::Settings, SettingsBlockA, BlockMs, record)) return false;
  if (!readBlock(ExchangeStep::Settings, SettingsBlockB, BlockMs, data)) return false;
  record += data;
  showSettings(functions, decodeSettings(record, settingsListSizesOf(functions)));
  advanceProgress();
  return true;
}

bool RadioExchange::readChannel(int channel) {
  ChannelTable& table = session_.channels;
  table.clearColumns(channel, ChannelTable::RxFrequencyColumn, ChannelTable::kLastColumn);

  result_.channel = channel;
  const quint16 address = channelAddress(channel);
  QString record;
  QString second;
  if (!readBlock(ExchangeStep::Channel, address, ChannelReadMs, record)) return false;
  if (!readBlock(ExchangeStep::Channel, address + ChannelSecondBlockOffset, ChannelReadMs, second))
    return false;
  result_.channel = 0;
  record += second;

  const ChannelCells cells =
      decodeChannel(record, session_.words(), session_.locale().decimalSeparator());
  table.setCell(ChannelTable::RxFrequencyColumn, channel, cells[ChannelTable::RxFrequencyColumn]);
  if (cells[ChannelTable::RxFrequencyColumn].isEmpty()) return true;
  for (int column : ChannelDecodeOrder) table.setCell(column, channel, cells[column]);
  return true;
}

bool RadioExchange::writeOwnPart() {
  ShellState& shell = session_.shell;
  DeviceInfo& info = session_.deviceInfo;
  FunctionSettings& functions = session_.functions;
  QString data;

  // A radio of another band is never written: the band is checked before the first write.
  if (!readBlock(ExchangeStep::Band, BandBlock, BlockMs, data)) return false;
  const QString band = bandTextFromBlock(data);
  if (band == UnprogrammedBand) {
    return fail(ExchangeStep::Band, BandBlock, QStringLiteral("The radio has no band set."));
  }
  if (band != shell.ComboBand.text()) {
    return fail(ExchangeStep::Band, BandBlock,
                QStringLiteral("The radio's band %1 is not the selected band \"%2\".")
                    .arg(band, shell.ComboBand.text()),
                QStringLiteral("Select the radio's band and write again."));
  }

  // The values were checked before the first frame; an encoder that refuses now would mean the
  // controls changed during the exchange.
  const auto encoded = [this](const Encoded& block, ExchangeStep step, QString& hex) {
    if (!block.ok()) return fail(step, 0, block.problem + QLatin1Char('.'));
    hex = block.hex;
    return true;
  };

  if (info.CheckBox2.isChecked()) {
    if (!encoded(nameBlock(info.Edit8.text()), ExchangeStep::UserName, data)) return false;
    if (!writeBlock(ExchangeStep::UserName, UserNameBlock, data, WriteMs)) return false;
  }
  // A radio that does not yet hold the administrator gets it, with the date of this sale.
  if (info.Edit3.text() != shell.AdministratorName()) {
    if (!writeBlock(ExchangeStep::SalesDate, SalesDateBlock, dateBlockFrom(clock_()), WriteMs))
      return false;
    if (!encoded(nameBlock(shell.AdministratorName()), ExchangeStep::Administrator, data))
      return false;
    if (!writeBlock(ExchangeStep::Administrator, AdministratorBlock, data, WriteMs)) return false;
  }
  if (session_.writeFactoryDate.isChecked()) {
    if (!writeBlock(ExchangeStep::FactoryDate, FactoryDateBlock, dateBlockFrom(clock_()), WriteMs))
      return false;
  }
  if (functions.CheckBox35.isChecked()) {
    if (!encoded(passwordBlock(functions.Edit20.text()), ExchangeStep::Password, data))
      return false;
    if (!writeBlock(ExchangeStep::Password, PasswordBlock, data, WriteMs, Secrecy::MaskData))
      return false;
  }

  for (int channel = 1; channel <= kChannelCount; ++channel) {
    if (!writeChannel(channel)) return false;
    advanceProgress();
  }

  if (!encoded(encodeSettings(settingsValuesOf(functions)), ExchangeStep::Settings, data))
    return false;
  if (!writeBlock(ExchangeStep::Settings, SettingsBlockA, data.left(BlockHexLength), WriteMs))
    return false;
  if (!writeBlock(ExchangeStep::Settings, SettingsBlockB, data.mid(BlockHexLength), WriteMs))
    return false;
  advanceProgress();

  if (!encoded(encodeRentalDtmf(rentalDtmfValuesOf(functions)), ExchangeStep::RentalDtmf, data))
    return false;
  if (!writeBlock(ExchangeStep::RentalDtmf, RentalDtmfBlock, data, WriteMs)) return false;
  advanceProgress();
  return true;
}

bool RadioExchange::writeChannel(int channel) {
  const Encoded record =
      encodeChannel(channel, rowCells(session_.channels, channel), session_.words());
  if (!record.ok()) return fail(ExchangeStep::Channel, 0, record.problem + QLatin1Char('.'));

  result_.channel = channel;
  const quint16 address = channelAddress(channel);
  if (!writeBlock(ExchangeStep::Channel, address, record.hex.left(BlockHexLength), ChannelWriteMs))
    return false;
  if (!writeBlock(ExchangeStep::Channel, address + ChannelSecondBlockOffset,
                  record.hex.mid(BlockHexLength), ChannelWriteMs))
    return false;
  result_.channel = 0;
  return true;
}

void RadioExchange::endExchange() {
  // Sent without clearing RxHex, and whatever arrives is ignored.
  SerialLink& link = session_.link;
  link.SendFrame(EndFrame);
  link.WaitReply(EndFrameCount, EndFrameMs);
}

}  // namespace q5
