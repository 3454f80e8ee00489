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
