/*
 * Fills widgets from core settings and joins them by signals, so that a change on either side
 * reaches the other; the read-only text box only listens. Each binder fills the widget before it
 * connects the widget's own signal, so the first fill is not written back. Later values from a
 * setting reach an editable widget with its signals blocked, which stops an echo.
 */
#include "Bindings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include "base/ShownText.h"
#include "controls/ControlState.h"

namespace q5 {

void bindList(QComboBox* box, ListSetting& setting) {
  auto fillEntries = [box, &setting] {
    // Clearing and refilling move the current index, to -1 and then 0; unblocked, the box would
    // write these over the setting's index before it is restored below.
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItems(setting.entries());
    box->setCurrentIndex(setting.index());
  };
  auto showIndex = [box](int index) {
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(index);
  };
  fillEntries();
  QObject::connect(&setting, &ListSetting::entriesChanged, box, fillEntries);
  QObject::connect(&setting, &ListSetting::indexChanged, box, showIndex);
  QObject::connect(box, qOverload<int>(&QComboBox::currentIndexChanged), &setting,
                   [&setting](int index) { setting.setIndex(index); });
}

void bindCheck(QCheckBox* box, CheckSetting& setting) {
  box->setChecked(setting.isChecked());
  QObject::connect(&setting, &CheckSetting::toggled, box, [box](bool checked) {
    const QSignalBlocker blocker(box);
    box->setChecked(checked);
  });
  QObject::connect(box, &QCheckBox::toggled, &setting,
                   [&setting](bool checked) { setting.setChecked(checked); });
}

void bindText(QLineEdit* edit, TextSetting& setting) {
  if (setting.maxLength() > 0) edit->setMaxLength(setting.maxLength());
  edit->setText(setting.text());
  QObject::connect(&setting, &TextSetting::textChanged, edit, [edit](const QString& text) {
    // When typed text comes back unchanged from the setting, setting it again would throw the
    // cursor to the end.
    if (edit->text() == text) return;
    const QSignalBlocker blocker(edit);
    edit->setText(text);
  });
  QObject::connect(&setting, &TextSetting::maxLengthChanged, edit, [edit](int maxLength) {
    // A limit of 0 or less means none; 32767 is QLineEdit's own default.
    edit->setMaxLength(maxLength > 0 ? maxLength : 32767);
  });
  QObject::connect(edit, &QLineEdit::textChanged, &setting,
                   [&setting](const QString& text) { setting.setText(text); });
}

void bindShownText(QLineEdit* edit, const TextSetting& setting) {
  edit->setReadOnly(true);
  edit->setText(withControlsEscaped(setting.text()));
  QObject::connect(&setting, &TextSetting::textChanged, edit,
                   [edit](const QString& text) { edit->setText(withControlsEscaped(text)); });
}

void bindUpDown(QSpinBox* spin, UpDownSetting& setting) {
  // The range goes first because QSpinBox clamps: within its default 0 to 99, a value of 150 would
  // become 99.
  spin->setRange(setting.minimum(), setting.maximum());
  spin->setSingleStep(setting.step());
  spin->setValue(setting.value());
  QObject::connect(&setting, &UpDownSetting::valueChanged, spin, [spin](int value) {
    const QSignalBlocker blocker(spin);
    spin->setValue(value);
  });
  QObject::connect(spin, qOverload<int>(&QSpinBox::valueChanged), &setting,
                   [&setting](int value) { setting.setValue(value); });
}

}  // namespace q5
