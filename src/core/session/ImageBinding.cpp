#include "session/ImageBinding.h"

#include <algorithm>

#include "base/Wording.h"
#include "controls/SystemLocale.h"
#include "lang/ChannelWords.h"
#include "radio/ChannelRecord.h"
#include "radio/IdentityBlocks.h"
#include "radio/MemoryMap.h"
#include "radio/RentalBlock.h"
#include "radio/SettingTable.h"
#include "radio/SettingsRecord.h"
#include "session/Session.h"
#include "session/SettingsBinding.h"

namespace q5 {

using namespace memorymap;

namespace {

// The channel whose record starts at this block, 0 for any other block.
int channelStartingAt(quint16 address) {
  const int channel = channelOf(address);
  // Only a record's first block counts: channelAddress(3) gives 3, while channelAddress(3) +
  // BlockSize gives 0.
  return channel > 0 && address == channelAddress(channel) ? channel : 0;
}

void showChannel(Session& session, int channel, const QByteArray& record) {
  // The decoded channel holds no compander/scrambler choice, which the radio does not keep.
  session.channels.setChannel(channel, decodeChannel(record));
}

// The record of a channel as the grid shows it: the order byte compares the frequencies as the
// grid writes them.
Encoded channelRecordOf(const Session& session, int channel) {
  return encodeChannel(channel, withFrequenciesAsShown(session.channels.channel(channel),
                                                       session.channels.separator()));
}

void showModel(Session& session, const QByteArray& data) {
  ShellState& shell = session.shell;
  const int model = modelIndexFromBlock(data);
  // A model the list has no entry for is refused by the exchange; the selection stays.
  if (shell.modelList.entry(model).isEmpty() || shell.modelList.index() == model) return;
  shell.modelList.setIndex(model);
  shell.modelSelected();
}

void showBand(Session& session, const QByteArray& data) {
  const QString band = bandTextFromBlock(data);
  if (band == UnprogrammedBand) return;
  const int entry = int(session.shell.bandList.entries().indexOf(band));
  if (entry < 0) return;
  session.shell.bandList.setIndex(entry);
  showRadioBand(session.shell, session.deviceInfo);
}

// Adds the problem of an encoder that refuses, after `what` when it is given.
void checkEncoded(QStringList& problems, const QString& refusal, const QString& what) {
  if (refusal.isEmpty()) return;
  problems << (what.isEmpty() ? refusal : wording(Wording::PlacedProblem).arg(what, refusal));
}

void checkEncoded(QStringList& problems, const Encoded& encoded, const QString& what) {
  if (!encoded) checkEncoded(problems, encoded.problem().what, what);
}

void setEncoded(RadioImage& image, quint16 address, const Encoded& encoded) {
  if (encoded) image.setBytes(address, encoded.value());
}

void setRecord(RadioImage& image, quint16 address, const Encoded& encoded) {
  if (encoded) image.setRecordBytes(address, encoded.value());
}

// A date block is stored only when the time has one.
void setDate(RadioImage& image, quint16 address, const QDateTime& now) {
  const QByteArray block = dateBlockFrom(now);
  if (block.size() == BlockSize) image.setBytes(address, block);
}

RadioImage writeImageOf(const Session& session, const QDateTime& now) {
  RadioImage image;
  const DeviceInfo& info = session.deviceInfo;
  const FunctionSettings& functions = session.functions;
  if (info.writeUserName.isChecked())
    setEncoded(image, UserNameBlock, nameBlock(info.userNameToWrite.text()));
  setDate(image, SalesDateBlock, now);
  setEncoded(image, AdministratorBlock, nameBlock(session.shell.AdministratorName()));
  if (session.writeFactoryDate.isChecked()) setDate(image, FactoryDateBlock, now);
  if (functions.writeNewPassword.isChecked())
    setEncoded(image, PasswordBlock, passwordBlock(functions.newPassword.text()));
  for (int channel = 1; channel <= kChannelCount; ++channel) {
    setRecord(image, channelAddress(channel), channelRecordOf(session, channel));
  }
  setRecord(image, SettingsBlockA, encodeSettings(settingsValuesOf(functions)));
  setEncoded(image, RentalDtmfBlock, encodeRentalDtmf(rentalDtmfValuesOf(functions)));
  return image;
}

// The fields of the write's blocks whose every setting the data does not carry: the rental days,
// hours and minutes share one, which the user's change of any of them writes whole.
QList<RadioField> fieldsKeptFromRadio(const FunctionSettings& functions) {
  QList<RadioField> fields;
  for (const SettingDescriptor& setting : kSettingTable) {
    if (!functions.isNotCarried(setting) || fields.contains(setting.field)) continue;
    const bool wholeField =
        std::all_of(kSettingTable.begin(), kSettingTable.end(), [&](const SettingDescriptor& row) {
          return row.field != setting.field || functions.isNotCarried(row);
        });
    if (wholeField) fields << setting.field;
  }
  return fields;
}

}  // namespace

QString writeRefusal(const Session& session) {
  QStringList problems;
  const DeviceInfo& info = session.deviceInfo;
  if (info.writeUserName.isChecked()) {
    if (Done clean = checkUserNameControls(info.userNameToWrite.text()); !clean)
      problems << wording(Wording::PlacedProblem)
                      .arg(wording(Wording::UserNameToWrite), clean.problem().what);
    checkEncoded(problems, nameBlock(info.userNameToWrite.text()),
                 wording(Wording::UserNameToWrite));
  }
  const FunctionSettings& functions = session.functions;
  if (functions.writeNewPassword.isChecked())
    checkEncoded(problems, passwordBlock(functions.newPassword.text()), QString());
  const std::optional<BandEdges> band = bandEdgesOf(session.shell.bandText());
  for (int channel = 1; channel <= kChannelCount; ++channel) {
    problems << session.channels.channelProblems(channel, band);
  }
  for (const QString& unheld : functions.unheldValues()) {
    QString problem = unheld;
    problem[0] = problem[0].toUpper();
    problems << problem;
  }
  checkEncoded(problems, encodeSettings(settingsValuesOf(functions)), QString());
  checkEncoded(problems, encodeRentalDtmf(rentalDtmfValuesOf(functions)), QString());
  return problems.join(QLatin1Char('\n'));
}

ExchangePlan exchangePlanOf(const Session& session, ExchangeKind kind, const QDateTime& now) {
  ExchangePlan plan;
  plan.kind = kind;
  plan.handshakeWord = session.shell.HandshakeWord();
  plan.passwordEntry = session.functions.currentPassword.text();
  plan.bandEntries = session.shell.bandList.entries();
  plan.selectedBand = session.shell.bandList.text();
  plan.administratorName = session.shell.AdministratorName();
  const Encoded administrator = nameBlock(plan.administratorName);
  if (!administrator) plan.administratorProblem = administrator.problem().what;
  plan.modelNames = session.shell.modelList.entries();
  if (kind == ExchangeKind::Write) {
    plan.image = writeImageOf(session, now);
    plan.keptFromRadio = fieldsKeptFromRadio(session.functions);
  }
  return plan;
}

void prepareForBlock(Session& session, quint16 address) {
  // The second block of a channel gives 0 here, so the row is cleared once per record.
  if (const int channel = channelStartingAt(address)) {
    session.channels.clearColumns(channel, ChannelTable::RxFrequencyColumn,
                                  ChannelTable::kLastColumn);
  }
}

QString showReadBlock(Session& session, const RadioImage& image, quint16 address) {
  const QByteArray data = image.bytes(address);
  DeviceInfo& info = session.deviceInfo;
  FunctionSettings& functions = session.functions;
  switch (address) {
    case SalesDateBlock:
      info.saleDate.setText(dateFromBlock(data));
      return QString();
    case AdministratorBlock:
      info.administrator.setText(nameFromBlock(data));
      return QString();
    case FactoryDateBlock:
      info.productionDate.setText(dateFromBlock(data));
      return QString();
    case UserNameBlock:
      info.storedUserName.setText(nameFromBlock(data));
      return QString();
    case ModelIdBlock:
      showModel(session, data);
      return QString();
    case BandBlock:
      showBand(session, data);
      return QString();
    case RentalDtmfBlock:
      functions.clearNotCarried(RentalDtmfBlock);
      return showRentalDtmf(functions, decodeRentalDtmf(data, functions.dtmfTiming.count()));
    case SettingsBlockB:
      if (image.holds(SettingsBlockA)) {
        functions.clearNotCarried(SettingsBlockA);
        showSettings(functions, decodeSettings(image.recordBytes(SettingsBlockA),
                                               settingsListSizesOf(functions)));
      }
      return QString();
  }
  const int channel = channelOf(address);
  if (channel > 0 && channelStartingAt(address) == 0) {
    const QByteArray record = image.recordBytes(channelAddress(channel));
    if (!record.isEmpty()) showChannel(session, channel, record);
  }
  return QString();
}

QStringList showReadImage(Session& session, const RadioImage& image, const QList<quint16>& order) {
  QStringList notes;
  RadioImage arrived;
  for (const quint16 address : order) {
    prepareForBlock(session, address);
    if (image.holds(address)) arrived.setBytes(address, image.bytes(address));
    const QString note = showReadBlock(session, arrived, address);
    if (!note.isEmpty()) notes << note;
  }
  return notes;
}

QStringList showRadioImage(Session& session, const RadioImage& image) {
  // The model before the band: the band is shown among the model's.
  QList<quint16> order{SalesDateBlock, AdministratorBlock, FactoryDateBlock,
                       UserNameBlock,  ModelIdBlock,       BandBlock};
  order << backupBlocks();
  order.removeIf([&image](quint16 address) { return !image.holds(address); });
  return showReadImage(session, image, order);
}

void showRadioBand(ShellState& shell, DeviceInfo& info) {
  shell.setCaption(shell.modelList.text() + QStringLiteral("     [") + shell.bandList.text() +
                   QLatin1Char(']'));
  info.model.setText(shell.modelList.text());
  info.band.setText(shell.bandList.text());
}

}  // namespace q5
