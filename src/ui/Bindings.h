#pragma once

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace q5 {

class CheckSetting;
class ListSetting;
class TextSetting;
class UpDownSetting;

// Keeps a control and the core state it shows in step, both ways. The core state is the
// truth: the control is filled from it at once and follows every later change.
void bindList(QComboBox* box, ListSetting& setting);
void bindCheck(QCheckBox* box, CheckSetting& setting);
void bindText(QLineEdit* edit, TextSetting& setting);
void bindUpDown(QSpinBox* spin, UpDownSetting& setting);
// A read-only box that shows what the radio reported: the setting one way, its control
// characters escaped, so that the box never shows them raw and the setting keeps them exactly.
void bindShownText(QLineEdit* edit, const TextSetting& setting);

}  // namespace q5
