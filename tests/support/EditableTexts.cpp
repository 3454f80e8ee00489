/*
 * Flattens the editor's state into one list of strings, in the order channels, function controls,
 * device information, shell and history. The values carry no labels and are told apart by position
 * alone, so two lists compare meaningfully only while the order of the steps stays fixed.
 * Everything is read through const references, so taking a list between two edits is a plain read.
 */
#include "EditableTexts.h"

#include <type_traits>
#include <variant>

#include "edit/ChannelTable.h"
#include "edit/FunctionSettings.h"
#include "history/UndoHistory.h"
#include "info/DeviceInfo.h"
#include "settings/ShellState.h"

namespace q5::test {

QStringList editableTexts(const ChannelTable& channels, const FunctionSettings& functions,
                          const DeviceInfo& info, const ShellState& shell,
                          const UndoHistory& history) {
  QStringList texts;
  // Column 0 holds the row numbers that start-up fills in, so the columns begin at 1.
  for (int row = 1; row <= ChannelTable::kChannels; ++row) {
    for (int column = 1; column <= ChannelTable::kLastColumn; ++column)
      texts << channels.cell(column, row) << channels.cellNote(column, row);
  }
  for (const FunctionSettings::NamedMember& control : FunctionSettings::dataControls()) {
    std::visit(
        [&](auto member) {
          const auto& state = functions.*member;
          using State = std::decay_t<decltype(state)>;
          // Each kind of control has its own accessor, and only the matching branch is compiled; a
          // kind that is none of these three must offer value().
          if constexpr (std::is_same_v<State, ListSetting>) {
            texts << QString::number(state.index());
          } else if constexpr (std::is_same_v<State, CheckSetting>) {
            texts << QString::number(state.isChecked());
          } else if constexpr (std::is_same_v<State, TextSetting>) {
            texts << state.text();
          } else {
            texts << QString::number(state.value());
          }
        },
        control.member);
  }
  texts << functions.unheldValues();
  for (const TextSetting* box :
       {&info.Edit1, &info.Edit2, &info.Edit3, &info.Edit4, &info.Edit5, &info.Edit9, &info.Edit8})
    texts << box->text();
  texts << QString::number(info.CheckBox2.isChecked());
  // Joining the entries gives the band list one place in the result however many bands it has.
  texts << QString::number(shell.ComboBox11.index()) << shell.ModelIdHex()
        << shell.ComboBand.entries().join(QLatin1Char('/'))
        << QString::number(shell.ComboBand.index()) << shell.caption() << history.fileName();
  return texts;
}

}  // namespace q5::test
