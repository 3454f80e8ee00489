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
  QStringList autoPowerOff;  // off, "10M" .. "16H" (16 entries)
  QStringList timeOut;       // transmit time-out: off, "10" .. "120" (13 entries)
  QStringList voicePrompt;   // off, Chinese, English
  QStringList keyFunctions;  // the six side-key lists (8 entries)
};

// The radio's settings that are not per channel, as the states of the function settings
// window's controls, each named by what it holds. A list's value is its selected entry number,
// which is also what the radio stores. The controls start with the start values of
// kSettingTable (radio/SettingTable.h), which also gives the values New sets.
class FunctionSettings : public QObject {
  Q_OBJECT
 public:
  // The locale gives the decimal separator of the long-press time; it must outlive this.
  explicit FunctionSettings(const SystemLocale& locale, QObject* parent = nullptr);

  ListSetting autoPowerOff;
  ListSetting squelchLevel;
  ListSetting scanResume;
  ListSetting txTimeout;
  ListSetting voicePrompt;
  ListSetting batterySaveRatio;
  ListSetting dtmfTiming;
  TextSetting dtmfCode;  // end-of-transmission DTMF code
  CheckSetting powerOnTone;
  CheckSetting endTone;
  CheckSetting batterySave;
  CheckSetting keyTone;
  CheckSetting txInhibit;
  CheckSetting lowVoltageTone;
  CheckSetting fanOffOnTx;
  CheckSetting fanSwitch;
  ListSetting voxSensitivity;
  ListSetting voxDelay;
  CheckSetting voxInhibitOnRx;
  TextSetting currentPassword;    // the communication password the radio holds now (a secret)
  TextSetting newPassword;        // a new communication password (a secret)
  CheckSetting writeNewPassword;  // write the new password with the next write
  ListSetting topLongPress;
  ListSetting topShortPress;
  ListSetting p1LongPress;
  ListSetting p1ShortPress;
  ListSetting p2LongPress;
  ListSetting p2ShortPress;
  UpDownSetting rentalDays;
  UpDownSetting rentalHours;
  UpDownSetting rentalMinutes;  // in steps of 10
  CheckSetting rentalFunction;
  // Long-press time, held but never shown: the text in seconds and the position in tenths.
  TextSetting longPressTimeText;
  UpDownSetting longPressTimeTenths;

  // A member that is a control, as a pointer to it.
  using Member = std::variant<ListSetting FunctionSettings::*, CheckSetting FunctionSettings::*,
                              TextSetting FunctionSettings::*, UpDownSetting FunctionSettings::*>;
  struct NamedMember {
    QString name;  // the member's name: "autoPowerOff", the key of kSettingTable's row
    Member member;
  };
  // Every control that holds the user's data, by its member's name: those of kSettingTable, the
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

  // The next write stores this communication password (a secret).
  void setNewPasswordToWrite(const QString& password);

  // The six side-key lists: top long, top short, P1 long, P1 short, P2 long, P2 short.
  QList<ListSetting*> sideKeyLists();

  // Puts the language's entries into the lists whose words change with the language; every
  // list keeps its selected entry number (nothing is selected where it no longer exists).
  void rebuildLanguageLists(const FunctionLists& lists);

  // The settings that New resets, set to New's values (kSettingTable).
  void applyNewDefaults();

  // Sets the long-press time in tenths of a second, the text with one decimal ("1.5").
  void setLongPressTenths(int tenths);
  // The long-press text changed: the position follows a text that is a number.
  void longPressTextChanged();
  // An arrow moved the long-press position: the text shows it in seconds.
  void longPressStepped();
  // The window lost activation: the long-press text is normalised and the position follows it.
  void normaliseLongPressTime();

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
QChar passwordKey(QChar key);  // the passwords: Backspace, "#", "*", "0".."9"
QChar dtmfCodeKey(QChar key);  // the DTMF code: those and "A".."D"; "a".."d" become upper case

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
