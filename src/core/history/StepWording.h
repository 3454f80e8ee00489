#pragma once

#include <QHash>
#include <QString>

#include "lang/LanguageFile.h"
#include "lang/Texts.h"

namespace q5 {

struct StepName;
class UndoHistory;

// The Edit menu's words for the steps of the undo history, in the language of the moment: the
// language's texts and the captions composed from them (Session::captions()). A text the
// language file lacks reads in English.

// What a step did: "delete channel 5", "change "Squelch level"", "open radio.tr19".
QString stepText(const StepName& name, const LanguageTable& texts,
                 const QHash<QString, QString>& captions);
// "Undo: delete channel 5", or "Undo" when there is nothing to undo; the same for redo.
QString undoItemText(const UndoHistory& history, const LanguageTable& texts,
                     const QHash<QString, QString>& captions);
QString redoItemText(const UndoHistory& history, const LanguageTable& texts,
                     const QHash<QString, QString>& captions);
// The question before changes are thrown away, naming what Save would keep: the data's file,
// the data read from the radio, or the data restored from a backup.
QString saveChangesQuestion(const UndoHistory& history, const MessageTexts& texts);
// The words that name a control the user changes, by its key ("settings/squelchLevel":
// "Squelch level"): the captions that the caption table gives it; empty for a key it has none for.
QString controlCaption(const QString& key, const QHash<QString, QString>& captions);

}  // namespace q5
