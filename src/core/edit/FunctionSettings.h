#pragma once

#include <QChar>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

#include "controls/ControlState.h"

namespace q5 {

class SystemLocale;
struct SettingDescriptor;

// The entries of the function settings' lists whose words change with the language, as the
// language loader builds them.
struct FunctionLists {
  QStringList autoPowerOff;  // ComboBox1: off, "10M" .. "16H" (16 entries)
  QStringList timeOut;       // ComboBox5: off, "10" .. "120" (13 entries)
  QStringList voicePrompt;   // ComboBox24: off, Chinese, English
  QStringList keyFunctions;  // the six side-key lists (8 entries)
};

// The radio's settings that are not per channel, as the states of the function settings
// window's controls, each named by its control. A list's value is its selected entry number,
// which is also what the radio stores. The controls start with the start values of
// kSettingTable (radio/SettingTable.h), which also gives the values New sets.
class FunctionSettings : public QObject {
  Q_OBJECT
 public:
  // The locale gives the decimal separator of the long-press time; it must outlive this.
  explicit FunctionSettings(const SystemLocale& locale, QObject* parent = nullptr);

  ListSetting ComboBox1;    // auto power-off
  ListSetting ComboBox2;    // squelch level
  ListSetting ComboBox4;    // scan resume mode
  ListSetting ComboBox5;    // transmit time-out
  ListSetting ComboBox24;   // voice prompt
  ListSetting ComboBox15;   // battery-save ratio
  ListSetting ComboBox16;   // DTMF timing
  TextSetting Edit8;        // end-of-transmission DTMF code
  CheckSetting CheckBox1;   // power-on tone
  CheckSetting CheckBox2;   // end tone
  CheckSetting CheckBox5;   // battery save
  CheckSetting CheckBox21;  // key tone
  CheckSetting CheckBox23;  // transmit inhibit
  CheckSetting CheckBox33;  // low-voltage tone
  CheckSetting CheckBox3;   // fan off on transmit
  CheckSetting CheckBox6;   // fan switch
  ListSetting ComboBox6;    // VOX sensitivity
  ListSetting ComboBox7;    // VOX delay
  CheckSetting CheckBox4;   // VOX inhibit on receive
  TextSetting Edit221;      // communication password the radio holds now (a secret)
  TextSetting Edit20;       // new communication password (a secret)
  CheckSetting CheckBox35;  // write the new password with the next write
  ListSetting ComboBox13;   // top key long press
  ListSetting ComboBox119;  // top key short press
  ListSetting ComboBox27;   // P1 key long press
  ListSetting ComboBox11;   // P1 key short press
  ListSetting ComboBox26;   // P2 key long press
  ListSetting ComboBox14;   // P2 key short press
  UpDownSetting UpDown8;    // rental days
  UpDownSetting UpDown9;    // rental hours
  UpDownSetting UpDown10;   // rental minutes, in steps of 10
  CheckSetting CheckBox15;  // rental function
  // Long-press time, held but never shown: the text in seconds and the position in tenths.
  TextSetting Edit1;
  UpDownSetting UpDown1;

  // A member that is a control, as a pointer to it.
  using Member = std::variant<ListSetting FunctionSettings::*, CheckSetting FunctionSettings::*,
                              TextSetting FunctionSettings::*, UpDownSetting FunctionSettings::*>;
  struct NamedMember {
    QString name;  // the design name: "ComboBox1"
    Member member;
  };
  // Every control that holds the user's data, by its design name: those of kSettingTable, the
  // two passwords, the check box that writes the new one, and the long-press text.
  static const QList<NamedMember>& dataControls();

  // The control that shows a setting of kSettingTable; Control is the class its kind names
  // (ListSetting for a list, CheckSetting, TextSetting, UpDownSetting).
  template <typename Control>
  Control& control(const SettingDescriptor& setting) {
    return this->*std::get<Control FunctionSettings::*>(memberOf(setting));
  }
  template <typename Control>
  const Control& control(const SettingDescriptor& setting) const {
    return this->*std::get<Control FunctionSettings::*>(memberOf(setting));
  }
  // A setting as a number: the list's entry, 1 or 0 for a check box, the up-down position, a
  // text box's length.
  int number(const SettingDescriptor& setting) const;
  // Sets that number, except a text box's; the long-press position also sets its text.
  void setNumber(const SettingDescriptor& setting, int number);

  // The six side-key lists: top long, top short, P1 long, P1 short, P2 long, P2 short.
  QList<ListSetting*> sideKeyLists();

  // Puts the language's entries into the lists whose words change with the language; every
  // list keeps its selected entry number (nothing is selected where it no longer exists).
  void rebuildLanguageLists(const FunctionLists& lists);

  // The settings that New resets, set to New's values (kSettingTable).
  void applyNewDefaults();

  // Sets the long-press time in tenths of a second, the text with one decimal ("1.5").
  void setLongPressTenths(int tenths);
  // The text of Edit1 changed: the position follows a text that is a number.
  void Edit1Change();
  // An arrow of UpDown1 moved the position: the text shows it in seconds.
  void UpDown1Click();
  // The window lost activation: the long-press text is normalised and the position follows it.
  void FormDeactivate();

  // A value a channel file gave that its control cannot hold as meant: a list position past its
  // list, a flag digit other than 0 and 1. The control shows nothing selected or stays clear,
  // and a write is refused while the note stands, so that the radio never gets a value the file
  // did not mean. A note goes when its control changes; all go when Open, New or a read set the
  // settings again.
  void noteUnheldValue(ListSetting& control, const QString& problem);
  void noteUnheldValue(CheckSetting& control, const QString& problem);
  // The notes standing, one message each.
  QStringList unheldValues() const;
  // The note standing on one control, empty when there is none.
  QString unheldValue(const QObject* control) const;
  void forgetUnheldValue(const QObject* control);
  void clearUnheldValues();

  // A setting whose value the data does not carry: Open marks those a channel file has no line
  // for, whose controls keep what they held. A write that reads the radio first keeps the
  // radio's value for it. A mark goes when its control changes; all go when New or a read of
  // their block set the settings again.
  void markNotCarried(const SettingDescriptor& setting);
  bool isNotCarried(const SettingDescriptor& setting) const;
  void clearNotCarried();
  // The marks on the settings that the radio keeps in this block (the first of the settings
  // record for its two blocks).
  void clearNotCarried(quint16 block);

 private:
  static Member memberOf(const SettingDescriptor& setting);
  // Sets a setting to its start value or to New's value; a text box gets its start text.
  void setTableValue(const SettingDescriptor& setting, int number);

  struct UnheldValue {
    const QObject* control;
    QString problem;
    QMetaObject::Connection watch;
  };

  struct NotCarried {
    const SettingDescriptor* setting;
    QMetaObject::Connection watch;
  };
  void forgetNotCarried(const SettingDescriptor* setting);

  const SystemLocale& locale_;
  QList<UnheldValue> unheld_;
  QList<NotCarried> notCarried_;
};

// A key typed into a box: the character the box takes (the key itself or its replacement), or a
// null QChar when the box drops it. Backspace is QChar(8).
QChar passwordKey(QChar key);  // Edit221, Edit20: Backspace, "#", "*", "0".."9"
QChar dtmfCodeKey(QChar key);  // Edit8: those and "A".."D"; "a".."d" become upper case

// The long-press text as seconds; nothing when it is no number in the system's form.
std::optional<double> longPressSeconds(const QString& text, QChar separator);
// The up-down position of a long-press text: the whole tenths of its seconds.
std::optional<int> longPressPosition(const QString& text, QChar separator);
// The text of a position: its seconds in shortest form (15 -> "1.5", 20 -> "2").
QString longPressText(int position, QChar separator);

struct LongPressTime {
  QString text;
  int position = 0;
};
// Normalising on deactivation: a number is written back in shortest form ("1.50" -> "1.5"),
// raised to "0.5" when below it, and the position follows; a text that is no number gives way
// to the text of the current position.
LongPressTime normaliseLongPress(const QString& text, int position, QChar separator);

}  // namespace q5
