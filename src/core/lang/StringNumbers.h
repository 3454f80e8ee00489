#pragma once

#include <QList>

namespace q5 {

namespace text {

// The numbers of the texts that the program keeps in its own variables.
enum Number : int {
  // Display words of the channel grid. The mid-power word is 24, outside the run 34..37.
  Mid = 24,
  Off = 34,
  On = 35,
  High = 36,
  Low = 37,
  Wide = 74,
  Narrow = 75,
  Compander = 78,
  Scrambler = 79,

  // Message texts.
  MsgCaption = 58,
  MsgPortFailed = 59,
  MsgLinkFailed = 60,
  MsgNewCaption = 62,
  MsgNewQuestion = 64,
  MsgBackupPhase = 306,
  MsgWritePhase = 307,
  MsgVerifyPhase = 308,
  MsgReadComplete = 309,
  MsgWrittenVerified = 310,
  MsgWritten = 311,
  MsgStop = 312,
  MsgRestoreBackup = 313,

  // The Edit menu's items: with nothing to undo or redo, and with the name of the step (%1).
  Undo = 321,
  Redo = 322,
  UndoStep = 323,
  RedoStep = 324,
  // The names of the steps: %1 the channel and %2 the column's header; %1 what a setting is
  // (its label); %1 the name of the file opened.
  StepCell = 325,
  StepToggle = 326,
  StepDeleteChannel = 327,
  StepDeleteAll = 328,
  StepMoveUp = 329,
  StepMoveDown = 330,
  StepSetting = 331,
  StepOpen = 332,
  StepNew = 333,
  StepRead = 334,
  StepEdit = 335,
  // %1 the name of the CSV file imported.
  StepImport = 702,
  // A read that failed part way, shown as far as it came.
  StepPartialRead = 913,
  // %1 the name of the backup file restored.
  StepRestore = 950,

  // The question before New, Open, Read and Exit throw changes away (%1 the file's name), and
  // its buttons besides Save (15).
  MsgSaveChanges = 336,
  MsgSaveChangesTo = 337,
  MsgDontSave = 338,
  MsgCancel = 339,
  // A recent file that is gone; a file Open leaves alone (%1 the file's name, %2 its model).
  MsgRecentMissing = 341,
  MsgNotChannelFile = 342,
  MsgOtherModel = 343,
  MsgFleetFirstColumn = 361,
  MsgFleetLastColumn = 366,
  MsgFleetNoRadio = 372,
  MsgFleetSearching = 373,
  MsgFleetFailed = 374,
  MsgFleetCloseRefused = 375,
  MsgFleetReportFilter = 376,
  MsgFleetReportSaved = 377,
  MsgFleetWritten = 378,
  MsgFleetFound = 379,
  MsgFleetNoPort = 380,
  MsgFleetHint = 381,
};

}  // namespace text

// Every text number that a window, list, message or the display words use, in ascending order,
// each once. The language files must hold a text for each of them.
const QList<int>& usedStringNumbers();

}  // namespace q5
