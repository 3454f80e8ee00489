#pragma once

#include <QString>
#include <QtGlobal>

#include "base/Wording.h"
#include "radio/MemoryMap.h"

namespace q5 {

// The step of an exchange, named in a failure.
enum class ExchangeStep {
  None,           // nothing failed
  Busy,           // another exchange held the link
  Refused,        // the write was refused before any frame: a value has no encoding in the radio
  Port,           // the port could not be reopened, or a frame could not be sent
  Handshake,      // the radio did not answer the hand-shake
  SalesDate,      // 4060
  Administrator,  // 4068
  FactoryDate,    // 4040
  UserName,       // 4048
  Password,       // 4050: no reply, or the password entry does not match the radio's
  Model,          // 4070: no reply, or a model the program does not serve
  Band,           // 4078: no reply, a band not in the band list, or not the selected band
  Channel,        // a block of a channel
  Settings,       // 4080, 4088
  RentalDtmf,     // 4090
  Backup,         // the backup could not be saved: nothing was written
  Verify,         // blocks read back after the write differ from what was sent
  Stopped,        // the user stopped the exchange
  Restore,        // the backup is of another model or band than the radio
  OtherRadio,     // the backup is of another radio (user name, factory date) than the radio
};

// One block that an exchange reads or writes by name: where it is, what it holds, and its words
// in each place that names it. The channels' blocks are no rows: channelOf() finds them.
struct BlockRow {
  quint16 address;
  // The step that reads or writes the block.
  ExchangeStep step;
  // What it holds, in fixed English, as the fleet report's result column names the step.
  const char* holds;
  // What a failure says the step reads or writes: "the sales date".
  Wording subject;
  // Its word in a list of blocks: "sales date", "settings".
  Wording listed;
  // What a write that stored it says it stored: "the new password", "the first half of the
  // function settings".
  Wording written;
  // Which half of the function settings it is (1 or 2), as the communication log names it; 0 for
  // a block that is whole.
  int part;
};

// Every block the read, the write, the restore and the communication log name, in the order of
// the memory map.
inline constexpr BlockRow kBlockTable[] = {
    {memorymap::FactoryDateBlock, ExchangeStep::FactoryDate, "factory date",
     Wording::BlockFactoryDate, Wording::StepFactoryDate, Wording::BlockFactoryDate, 0},
    {memorymap::UserNameBlock, ExchangeStep::UserName, "user name", Wording::BlockUserName,
     Wording::StepUserName, Wording::BlockUserName, 0},
    {memorymap::PasswordBlock, ExchangeStep::Password, "password", Wording::BlockPassword,
     Wording::StepPassword, Wording::BlockNewPassword, 0},
    {memorymap::SalesDateBlock, ExchangeStep::SalesDate, "sales date", Wording::BlockSalesDate,
     Wording::StepSalesDate, Wording::BlockSalesDate, 0},
    {memorymap::AdministratorBlock, ExchangeStep::Administrator, "administrator",
     Wording::BlockAdministrator, Wording::StepAdministrator, Wording::BlockAdministrator, 0},
    // The model and the band are never written by a programming write.
    {memorymap::ModelIdBlock, ExchangeStep::Model, "model", Wording::BlockModel,
     Wording::BlockModel, Wording::BlockModel, 0},
    {memorymap::BandBlock, ExchangeStep::Band, "band", Wording::BlockBand, Wording::BlockBand,
     Wording::BlockBand, 0},
    {memorymap::SettingsBlockA, ExchangeStep::Settings, "function settings", Wording::BlockSettings,
     Wording::StepSettings, Wording::BlockSettingsFirstHalf, 1},
    {memorymap::SettingsBlockB, ExchangeStep::Settings, "function settings", Wording::BlockSettings,
     Wording::StepSettings, Wording::BlockSettings, 2},
    {memorymap::RentalDtmfBlock, ExchangeStep::RentalDtmf, "rental and DTMF",
     Wording::BlockRentalDtmf, Wording::StepRentalDtmf, Wording::BlockRentalDtmf, 0},
};

// The row of the block at `address`; nullptr for a channel's block and any other.
const BlockRow* blockRow(quint16 address);
// The first row of the step's blocks; nullptr for the channel step and the steps of no block.
const BlockRow* stepRow(ExchangeStep step);

// The channel (1 to 16) a block belongs to, 0 for any other block.
int channelOf(quint16 address);

// The step that reads or writes a block: a channel's, a row's, or the function settings' for a
// block the table lacks.
ExchangeStep stepOf(quint16 address);

// The block's address as a message shows it: "4078".
QString blockText(quint16 address);

// The block in the communication log: "channel 3, part 2", "the function settings, part 1",
// "the band", "block 40A0".
QString loggedBlockName(quint16 address);

}  // namespace q5
