#include "session/ImageBinding.h"

#include <algorithm>

#include "base/Wording.h"
#include "controls/SystemLocale.h"
#include "radio/CellProblem.h"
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

// The channel columns in the order a read fills them: the receive frequency decides whether
// anything else is shown.
constexpr int ChannelDecodeOrder[] = {3, 2, 4, 7, 10, 11, 8, 5, 9, 6};

// The channel whose record starts at this block, 0 for any other block.
int channelStartingAt(quint16 address) {
  const int channel = channelOf(address);
  return channel > 0 && address == channelAddress(channel) ? channel : 0;
}

void showChannel(Session& session, int channel, const QString& record) {
  const ChannelCells cells =
      decodeChannel(record, session.words(), session.locale().decimalSeparator());
  ChannelTable& table = session.channels;
  table.setCell(ChannelTable::RxFrequencyColumn, channel, cells[ChannelTable::RxFrequencyColumn]);
  if (cells[ChannelTable::RxFrequencyColumn].isEmpty()) return;
  for (int column : ChannelDecodeOrder) table.setCell(column, channel, cells[column]);
}

void showModel(Session& session, const QString& data) {
  ShellState& shell = session.shell;
  const int model = modelIndexFromBlock(data);
  // A model the list has no entry for is refused by the exchange; the selection stays.
  if (shell.modelList.entry(model).isEmpty() || shell.modelList.index() == model) return;
  shell.modelList.setIndex(model);
  shell.modelSelected();
}

void showBand(Session& session, const QString& data) {
  const QString band = bandTextFromBlock(data);
  if (band == UnprogrammedBand) return;
  const int entry = int(session.shell.bandList.entries().indexOf(band));
  if (entry < 0) return;
  session.shell.bandList.setIndex(entry);
  showRadioBand(session.shell, session.deviceInfo);
}

// Adds the problem of an encoder that refuses, after `what` when it is given.
void checkEncoded(QStringList& problems, const EncodedHex& encoded, const QString& what) {
  if (encoded.ok()) return;
  problems << (what.isEmpty() ? encoded.problem
                              : wording(Wording::PlacedProblem).arg(what, encoded.problem));
}

void setEncoded(RadioImage& image, quint16 address, const EncodedHex& encoded) {
  if (encoded.ok()) image.setBlock(address, encoded.hex.left(BlockHexLength));
}

void setRecord(RadioImage& image, quint16 address, const EncodedHex& encoded) {
  if (!encoded.ok()) return;
  image.setBlock(address, encoded.hex.left(BlockHexLength));
  image.setBlock(quint16(address + BlockSize), encoded.hex.mid(BlockHexLength));
}

RadioImage writeImageOf(const Session& session, const QDateTime& now) {
  RadioImage image;
  const DeviceInfo& info = session.deviceInfo;
  const FunctionSettings& functions = session.functions;
  if (info.writeUserName.isChecked())
    setEncoded(image, UserNameBlock, nameBlock(info.userNameToWrite.text()));
  image.setBlock(SalesDateBlock, dateBlockFrom(now));
  setEncoded(image, AdministratorBlock, nameBlock(session.shell.AdministratorName()));
  if (session.writeFactoryDate.isChecked()) image.setBlock(FactoryDateBlock, dateBlockFrom(now));
  if (functions.writeNewPassword.isChecked())
    setEncoded(image, PasswordBlock, passwordBlock(functions.newPassword.text()));
  for (int channel = 1; channel <= kChannelCount; ++channel) {
    setRecord(image, channelAddress(channel),
              encodeChannel(channel, rowCells(session.channels, channel), session.words()));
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
    problems << channelProblems(channel, rowCells(session.channels, channel), session.words(),
                                band);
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
  plan.administratorProblem = nameBlock(plan.administratorName).problem;
  plan.modelNames = session.shell.modelList.entries();
  if (kind == ExchangeKind::Write) {
    plan.image = writeImageOf(session, now);
    plan.keptFromRadio = fieldsKeptFromRadio(session.functions);
  }
  return plan;
}

void prepareForBlock(Session& session, quint16 address) {
  if (const int channel = channelStartingAt(address)) {
    session.channels.clearColumns(channel, ChannelTable::RxFrequencyColumn,
                                  ChannelTable::kLastColumn);
  }
}

QString showReadBlock(Session& session, const RadioImage& image, quint16 address) {
  const QString data = image.block(address);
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
        showSettings(functions,
                     decodeSettings(image.record(SettingsBlockA), settingsListSizesOf(functions)));
      }
      return QString();
  }
  const int channel = channelOf(address);
  if (channel > 0 && channelStartingAt(address) == 0) {
    const QString record = image.record(channelAddress(channel));
    if (!record.isEmpty()) showChannel(session, channel, record);
  }
  return QString();
}

QStringList showReadImage(Session& session, const RadioImage& image, const QList<quint16>& order) {
  QStringList notes;
  RadioImage arrived;
  for (const quint16 address : order) {
    prepareForBlock(session, address);
    arrived.setBlock(address, image.block(address));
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
