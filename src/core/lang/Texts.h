#pragma once

#include <QString>
#include <QStringList>

namespace q5 {

// A text of the language, or its English words while no language file gives one.
inline QString textOr(const QString& text, const char* english) {
  return text.isEmpty() ? QString::fromUtf8(english) : text;
}

// The nine words with which the channel grid shows its on/off, power, bandwidth and
// compander/scrambler values. Cells compare equal to a word only by exact text.
struct DisplayWords {
  QString off;        // 34
  QString on;         // 35
  QString high;       // 36
  QString mid;        // 24
  QString low;        // 37
  QString wide;       // 74
  QString narrow;     // 75
  QString compander;  // 78
  QString scrambler;  // 79
};

// The texts of the warnings and questions that other parts of the program show.
struct MessageTexts {
  QString caption;      // 58
  QString portFailed;   // 59
  QString linkFailed;   // 60
  QString newCaption;   // 62
  QString newQuestion;  // 64

  // The read/write dialog: the phases of a write in its status line, how an exchange ended
  // ("%1" the number of blocks written), the exit button while an exchange runs, and the button
  // of a failure message that writes the backup just taken back to the radio.
  QString backupPhase;      // 306
  QString writePhase;       // 307
  QString verifyPhase;      // 308
  QString readComplete;     // 309
  QString writtenVerified;  // 310
  QString written;          // 311
  QString stop;             // 312
  QString restoreBackup;    // 313

  // The question before New, Open, Read or Exit throws changes away, without and with the
  // data's file ("%1" its name), and its buttons besides Save; a recent file that no longer
  // exists ("%1" its path); a file Open leaves alone ("%1" the file, "%2" its model). While a
  // language file lacks them they read in English.
  QString saveChanges;     // 336
  QString saveChangesTo;   // 337
  QString dontSave;        // 338
  QString cancel;          // 339
  QString recentMissing;   // 341
  QString notChannelFile;  // 342
  QString otherModel;      // 343
  // The fleet window: its columns (port, device, radio found, user name, progress, result), what
  // a row shows ("%1" a failure's reason), why it cannot close while radios are written, the
  // report's file type and where it was saved ("%1" its path), how a write went ("%1" written,
  // "%2" failed, "%3" ports without a radio) and a search ("%1" radios found, "%2" ports
  // searched), and what the status line says before either.
  QStringList fleetColumns;   // 361-366
  QString fleetNoRadio;       // 372
  QString fleetSearching;     // 373
  QString fleetFailed;        // 374
  QString fleetCloseRefused;  // 375
  QString fleetReportFilter;  // 376
  QString fleetReportSaved;   // 377
  QString fleetWritten;       // 378
  QString fleetFound;         // 379
  QString fleetNoPort;        // 380
  QString fleetHint;          // 381
};

}  // namespace q5
