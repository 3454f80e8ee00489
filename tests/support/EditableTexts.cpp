/*
 * Flattens the editable state of the program into one list of texts in a fixed order, so that a
 * test can take it at two moments, such as before a change and after its undo, and compare the
 * lists.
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
  // Rows and columns count from 1 and include the last; column 0 holds the row number and is left
  // out.
  for (int row = 1; row <= ChannelTable::kChannels; ++row) {
    for (int column = 1; column <= ChannelTable::kLastColumn; ++column)
      texts << channels.cell(column, row) << channels.cellNote(column, row);
  }
  for (const FunctionSettings::NamedMember& control : FunctionSettings::dataControls()) {
    // Each control is a pointer to a member, and its type picks the branch at compile time: a list
    // gives its index, a check box 0 or 1, a text box its text.
    std::visit(
        [&](auto member) {
          const auto& state = functions.*member;
          using State = std::decay_t<decltype(state)>;
          if constexpr (std::is_same_v<State, ListSetting>) {
            texts << QString::number(state.index());
          } else if constexpr (std::is_same_v<State, CheckSetting>) {
            texts << QString::number(state.isChecked());
          } else if constexpr (std::is_same_v<State, TextSetting>) {
            texts << state.text();
          } else {
            // The types left over need a numeric value(); a new kind of control without one does
            // not compile until it gets a branch here.
            texts << QString::number(state.value());
          }
        },
        control.member);
  }
  texts << functions.unheldValues();
  for (const TextSetting* box : {&info.model, &info.band, &info.administrator, &info.saleDate,
                                 &info.productionDate, &info.storedUserName, &info.userNameToWrite})
    texts << box->text();
  texts << QString::number(info.writeUserName.isChecked());
  texts << QString::number(shell.modelList.index()) << shell.ModelIdHex()
        << shell.bandList.entries().join(QLatin1Char('/'))
        << QString::number(shell.bandList.index()) << shell.caption() << history.fileName();
  return texts;
}

}  // namespace q5::test
