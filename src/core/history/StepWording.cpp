/*
 * Builds the words for undo steps, the Undo and Redo menu items, and the question asked before
 * changed data is dropped. A step's kind picks a numbered text, which comes from the language
 * table or, failing that, from the English table here, and its %1 and %2 markers are then filled
 * with the row, caption or file name. Captions come from the caller's map, stripped of their
 * closing colon, with a column number or control name used where there is none. Nothing is kept
 * between calls, so a change of language shows at the next call.
 */
#include "history/StepWording.h"

#include <QFileInfo>
#include <QStringList>

#include "base/Wording.h"
#include "history/UndoHistory.h"
#include "lang/CaptionTable.h"
#include "lang/StringNumbers.h"

namespace q5 {

namespace {

// The English words of the texts, for a language file that lacks them.
struct EnglishText {
  int number;
  const char* text;
};
// A number missing from both this table and the language file gives an empty text, so a new step
// text needs its English line here, with the same markers that stepText() fills.
constexpr EnglishText kEnglish[] = {
    {text::Undo, "Undo"},
    {text::Redo, "Redo"},
    {text::UndoStep, "Undo: %1"},
    {text::RedoStep, "Redo: %1"},
    {text::StepCell, "edit channel %1 %2"},
    {text::StepToggle, "switch channel %1 %2"},
    {text::StepDeleteChannel, "delete channel %1"},
    {text::StepDeleteAll, "delete all channels"},
    {text::StepMoveUp, "move channel %1 up"},
    {text::StepMoveDown, "move channel %1 down"},
    {text::StepSetting, "change \"%1\""},
    {text::StepOpen, "open %1"},
    {text::StepNew, "new"},
    {text::StepRead, "read the radio"},
    {text::StepEdit, "edit"},
    {text::StepImport, "import %1"},
    {text::StepPartialRead, "read the radio, incomplete"},
    {text::StepRestore, "restore %1"},
};

QString textOf(const LanguageTable& texts, int number) {
  const QString text = texts.text(number);
  // An empty text in the language table counts as missing.
  if (!text.isEmpty()) return text;
  for (const EnglishText& english : kEnglish) {
    if (english.number == number) return QString::fromUtf8(english.text);
  }
  return QString();
}

// A label's caption without the colon that may end it.
QString withoutColon(QString caption) {
  // Trimming comes first, or a space after the colon would hide it from the loop. "Squelch level :
  // " becomes "Squelch level :", then "Squelch level ", and the last trim drops the space left
  // before the colon. U+FF1A is the full-width colon.
  caption = caption.trimmed();
  while (caption.endsWith(QLatin1Char(':')) || caption.endsWith(QChar(0xFF1A))) caption.chop(1);
  return caption.trimmed();
}

// The last part of the name of the control that shows a key, as the caption table gives it.
QString designName(const QString& key) {
  const ControlNaming* naming = controlNamingOf(key);
  const QString control = naming ? QLatin1String(naming->control) : key;
  // "settings/squelchLevel" gives "squelchLevel"; a name without a slash comes back whole.
  return control.section(QLatin1Char('/'), -1);
}

// The step's text is complete before it goes into the outer one, so a percent sign in a file name
// or caption is not taken for a marker.
QString itemText(const LanguageTable& texts, int bare, int withStep, bool hasStep,
                 const StepName& name, const QHash<QString, QString>& captions) {
  if (!hasStep) return textOf(texts, bare);
  return textOf(texts, withStep).arg(stepText(name, texts, captions));
}

}  // namespace

// A control may have several captions, which are joined by spaces in the table's order. Those that
// are empty are skipped so that they leave no double space.
QString controlCaption(const QString& key, const QHash<QString, QString>& captions) {
  const ControlNaming* naming = controlNamingOf(key);
  if (naming == nullptr) return QString();
  QStringList words;
  for (const QString& name : naming->captions) {
    const QString caption = withoutColon(captions.value(name));
    if (!caption.isEmpty()) words << caption;
  }
  return words.join(QLatin1Char(' '));
}

QString stepText(const StepName& name, const LanguageTable& texts,
                 const QHash<QString, QString>& captions) {
  using Kind = StepName::Kind;
  switch (name.kind) {
    case Kind::Edit:
      return textOf(texts, text::StepEdit);
    case Kind::Cell:
    case Kind::Toggle: {
      QString column = withoutColon(captions.value(gridHeaderCaptionKey(name.column)));
      if (column.isEmpty()) column = QString::number(name.column);
      // Each arg() fills the lowest marker left, so the row must come before the column: row 5 and
      // column "Name" give "edit channel 5 Name". A translation may still place %2 ahead of %1.
      return textOf(texts, name.kind == Kind::Cell ? text::StepCell : text::StepToggle)
          .arg(name.row)
          .arg(column);
    }
    case Kind::DeleteChannel:
      return textOf(texts, text::StepDeleteChannel).arg(name.row);
    case Kind::DeleteAll:
      return textOf(texts, text::StepDeleteAll);
    case Kind::MoveUp:
      return textOf(texts, text::StepMoveUp).arg(name.row);
    case Kind::MoveDown:
      return textOf(texts, text::StepMoveDown).arg(name.row);
    case Kind::Setting: {
      QString caption = controlCaption(name.control, captions);
      // Without a language file the name of the control that shows it stands in.
      if (caption.isEmpty()) caption = designName(name.control);
      return textOf(texts, text::StepSetting).arg(caption);
    }
    case Kind::Open:
      return textOf(texts, text::StepOpen).arg(QFileInfo(name.file).fileName());
    case Kind::New:
      return textOf(texts, text::StepNew);
    case Kind::Read:
      return textOf(texts, text::StepRead);
    case Kind::Import:
      return textOf(texts, text::StepImport).arg(QFileInfo(name.file).fileName());
    case Kind::PartialRead:
      return textOf(texts, text::StepPartialRead);
    case Kind::Restore:
      return textOf(texts, text::StepRestore).arg(QFileInfo(name.file).fileName());
  }
  return QString();
}

// While a batch runs, canUndo() is false, so the item reads plain "Undo" even when steps exist.
QString undoItemText(const UndoHistory& history, const LanguageTable& texts,
                     const QHash<QString, QString>& captions) {
  return itemText(texts, text::Undo, text::UndoStep, history.canUndo(), history.undoName(),
                  captions);
}

QString redoItemText(const UndoHistory& history, const LanguageTable& texts,
                     const QHash<QString, QString>& captions) {
  return itemText(texts, text::Redo, text::RedoStep, history.canRedo(), history.redoName(),
                  captions);
}

QString saveChangesQuestion(const UndoHistory& history, const MessageTexts& texts) {
  const DataOrigin& origin = history.origin();
  switch (origin.kind) {
    case DataOrigin::Kind::File:
      return textOr(texts.saveChangesTo, "The channel data has changed. Save the changes to %1?")
          .arg(QFileInfo(origin.name).fileName());
    case DataOrigin::Kind::Radio:
      return wording(Wording::SaveReadData);
    case DataOrigin::Kind::Backup:
      return wording(Wording::SaveRestoredData).arg(QFileInfo(origin.name).fileName());
    case DataOrigin::Kind::None:
      break;
  }
  // Reached for data with no origin, where there is no file or source to name.
  return textOr(texts.saveChanges, "The channel data has changed. Save the changes?");
}

}  // namespace q5
