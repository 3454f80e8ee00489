// The data that the undo history restores, as texts a test can compare.
#pragma once

#include <QStringList>

namespace q5 {
class ChannelTable;
class DeviceInfo;
class FunctionSettings;
class ShellState;
class UndoHistory;
}  // namespace q5

namespace q5::test {

// Columns 1 to 12 of the 16 channels with their notes, every control of the function settings
// and their unheld-value notes, the device information, the model and its identifier, the band
// list and selection, the caption and the history's file.
QStringList editableTexts(const ChannelTable& channels, const FunctionSettings& functions,
                          const DeviceInfo& info, const ShellState& shell,
                          const UndoHistory& history);

}  // namespace q5::test
