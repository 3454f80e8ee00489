#pragma once

#include <QString>

#include "base/Result.h"
#include "file/ChannelCsv.h"

namespace q5 {

class Session;

// Import and export of channel lists in the common CSV layout (file/ChannelCsv), over the grid
// and the selected band. A failure's Problem names the file and says that nothing was changed
// or written.

// The grid's words and decimal separator, the selected band and the [csv] watts.
CsvCellForms csvCellForms(const Session& session);
// The 16 channels of the grid.
Channels channelsOf(const Session& session);

// Export: writes the existing channels to path (see saveFileSafely). Gives how many channels it
// wrote. A frequency being typed is committed first.
Result<int> exportCsvFile(Session& session, const QString& path);

// What importing path would do to the grid; nothing changes. A frequency being typed is
// committed first. A list that is not UTF-8, or a selected band that is no band, is refused
// (channelCsvText, csvImportBand).
Result<CsvImportPlan> planCsvFile(Session& session, const QString& path);
// The same against other channels than the grid's, in the grid's words; nothing is committed.
Result<CsvImportPlan> planCsvFile(const Session& session, const QString& path,
                                  const Channels& current);

// Sets the channels the plan takes, and only those, as one step of the undo history named after
// the file. The cells the radio cannot take are marked as after Open.
void applyCsvImport(Session& session, const CsvImportPlan& plan, const QString& path);

}  // namespace q5
