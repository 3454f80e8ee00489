#include "history/StepWording.h"

#include <QFileInfo>
#include <QStringList>

#include "base/Wording.h"
#include "history/UndoHistory.h"
#include "lang/StringNumbers.h"

namespace q5 {

namespace {

// The English words of the texts, for a language file that lacks them.
struct EnglishText {
  int number;
  const char* text;
};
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
  if (!text.isEmpty()) return text;
  for (const EnglishText& english : kEnglish) {
    if (english.number == number) return QString::fromUtf8(english.text);
  }
  return QString();
}

// The captions that name each control a Setting step names: the label beside a list, text box
// or number box, the check box's own caption. A rental number box is named with its group.
struct ControlCaption {
  const char* control;
  QStringList captions;
};

const QList<ControlCaption>& controlCaptions() {
  static const QList<ControlCaption> table = {
      {"TMainForm/ComboBand", {"TMainForm/Label85"}},
      {"Tfunc/ComboBox1", {"Tfunc/Label1"}},
      {"Tfunc/ComboBox2", {"Tfunc/Label2"}},
      {"Tfunc/ComboBox4", {"Tfunc/Label4"}},
      {"Tfunc/ComboBox5", {"Tfunc/Label5"}},
      {"Tfunc/ComboBox24", {"Tfunc/Label56"}},
      {"Tfunc/ComboBox15", {"Tfunc/Label16"}},
      {"Tfunc/ComboBox16", {"Tfunc/Label17"}},
      {"Tfunc/Edit8", {"Tfunc/Label24"}},
      {"Tfunc/ComboBox6", {"Tfunc/Label6"}},
      {"Tfunc/ComboBox7", {"Tfunc/Label7"}},
      {"Tfunc/ComboBox13", {"Tfunc/Label14"}},
      {"Tfunc/ComboBox119", {"Tfunc/Label15"}},
      {"Tfunc/ComboBox27", {"Tfunc/Label8"}},
      {"Tfunc/ComboBox11", {"Tfunc/Label9"}},
      {"Tfunc/ComboBox26", {"Tfunc/Label12"}},
      {"Tfunc/ComboBox14", {"Tfunc/Label13"}},
      {"Tfunc/UpDown1", {"Tfunc/Label10"}},
      {"Tfunc/Edit1", {"Tfunc/Label10"}},
      {"Tfunc/UpDown8", {"Tfunc/GroupBox11", "Tfunc/Label36"}},
      {"Tfunc/UpDown9", {"Tfunc/GroupBox11", "Tfunc/Label37"}},
      {"Tfunc/UpDown10", {"Tfunc/GroupBox11", "Tfunc/Label38"}},
      {"Tfunc/Edit221", {"Tfunc/Label34"}},
      {"Tfunc/Edit20", {"Tfunc/Label48"}},
      {"Taddmessage/Edit8", {"Taddmessage/GroupBox3"}},
  };
  return table;
}

// A label's caption without the colon that may end it.
QString withoutColon(QString caption) {
  caption = caption.trimmed();
  while (caption.endsWith(QLatin1Char(':')) || caption.endsWith(QChar(0xFF1A))) caption.chop(1);
  return caption.trimmed();
}

QString itemText(const LanguageTable& texts, int bare, int withStep, bool hasStep,
                 const StepName& name, const QHash<QString, QString>& captions) {
  if (!hasStep) return textOf(texts, bare);
  return textOf(texts, withStep).arg(stepText(name, texts, captions));
}

}  // namespace

QString controlCaption(const QString& control, const QHash<QString, QString>& captions) {
  QStringList names{control};
  for (const ControlCaption& entry : controlCaptions()) {
    if (QLatin1String(entry.control) == control) names = entry.captions;
  }
  QStringList words;
  for (const QString& name : names) {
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
      QString column =
          withoutColon(captions.value(QStringLiteral("Tchannel/header:%1").arg(name.column)));
      if (column.isEmpty()) column = QString::number(name.column);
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
      // Without a language file the control's own name stands in.
      if (caption.isEmpty()) caption = name.control.section(QLatin1Char('/'), -1);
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
  return textOr(texts.saveChanges, "The channel data has changed. Save the changes?");
}

}  // namespace q5
