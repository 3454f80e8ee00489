#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

#include "base/Result.h"
#include "cells/ChannelCells.h"
#include "radio/SettingTable.h"

namespace q5 {

// The channel file (*.tr19): the model, the band, 25 function settings and the 16 rows of the
// channel grid, as the texts and list positions of the controls that show them. Text lines
// ending in CR LF, in the code page of the settings file:
//
//   1      "TARVOS MEMORY CHANNEL"
//   2, 3   empty
//   4      "TYPE" model position, a blank, model text      TYPE0 SKIF
//   5      "BAND " band text                               BAND 400-470MHz
//   6..30  one setting line per function setting (kSettingLines)
//   31..46 one channel line per grid row: "CH001 | " then each cell of columns 1..12 and " | "
//
// Reading and writing here work on bytes and plain values only; applying a file to the
// program's state is in ChannelFileCommands.

inline constexpr char kChannelFileHeader[] = "TARVOS MEMORY CHANNEL";
inline constexpr char kChannelFileSuffix[] = "tr19";
// The design's type of the channel files in a file dialog, in Simplified Chinese. Open and Save
// show it in the window's language (Wording::ChannelFileFilter).
inline constexpr char kChannelFileFilter[] = "TARVOS  文件 (*.tr19)";

inline constexpr int kHeaderLine = 1;
inline constexpr int kModelLine = 4;
inline constexpr int kBandLine = 5;
inline constexpr int kFirstSettingLine = 6;
// Every setting of kSettingTable that has a file line: 25.
inline constexpr int kSettingLineCount = [] {
  int count = 0;
  for (const SettingDescriptor& setting : kSettingTable) count += setting.fileLine != 0;
  return count;
}();
inline constexpr int kFirstChannelLine = kFirstSettingLine + kSettingLineCount;  // 31
inline constexpr int kChannelCellCount = 12;  // grid columns 1..12
inline constexpr int kChannelFileLineCount = kFirstChannelLine + kChannelCount - 1;  // 46

// The band line keeps at most this many characters of the band text ("400-470MHz").
inline constexpr int kBandTextLength = 10;
// A channel file is a few kilobytes; anything much larger is not one and is not read.
inline constexpr qsizetype kMaxChannelFileBytes = 1024 * 1024;
// No line the program writes comes near this.
inline constexpr qsizetype kMaxChannelFileLineBytes = 4096;

// How a setting line holds its value.
enum class SettingForm {
  // The list position (-1 for none), a blank and the list's text. Read: the first two
  // characters, blanks removed, as a number.
  Index,
  // "1" or "0", a blank and the check box's caption. Read: the first character; 1 checks.
  Flag,
  // The text's length as one digit, then the text. Read: that many characters after the digit.
  Length,
};

struct SettingLine {
  SettingForm form = SettingForm::Index;
  const SettingDescriptor* setting = nullptr;  // its row of kSettingTable
};

constexpr SettingForm settingFormOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::Check:
      return SettingForm::Flag;
    case ControlKind::Text:
      return SettingForm::Length;
    default:
      return SettingForm::Index;
  }
}

// Lines 6 to 30 in file order, from the settings' file lines in kSettingTable.
inline constexpr std::array<SettingLine, kSettingLineCount> kSettingLines = [] {
  std::array<SettingLine, kSettingLineCount> lines{};
  for (const SettingDescriptor& setting : kSettingTable) {
    if (setting.fileLine == 0) continue;
    lines[size_t(setting.fileLine - kFirstSettingLine)] = {settingFormOf(setting.kind), &setting};
  }
  return lines;
}();

// Each line from 6 on is one setting's, and only lists, check boxes and text boxes have one.
constexpr bool settingLinesFollowEachOther() {
  for (int line = kFirstSettingLine; line < kFirstSettingLine + kSettingLineCount; ++line) {
    int settings = 0;
    for (const SettingDescriptor& setting : kSettingTable) {
      if (setting.fileLine == line && setting.kind != ControlKind::UpDown) ++settings;
    }
    if (settings != 1) return false;
  }
  return true;
}
static_assert(settingLinesFollowEachOther(), "each setting line must belong to one setting");

// One setting line's value. Index form: number is the list position, text the list's text.
// Flag form: number is the digit, 1 (checked) or 0 as written, as read any digit; text the
// check box's caption. Length form: text is the
// value and number its length. Reading fills in only what the program uses: the text of the
// length form, the numbers of the others.
struct SettingValue {
  int number = 0;
  QString text;
};

// The cells of one channel line: grid columns 1..12 (index 0 is column 1).
using ChannelLineCells = std::array<QString, kChannelCellCount>;

// What a channel file holds, as plain values.
struct ChannelFileContents {
  int modelIndex = 0;  // -1 when no model was selected
  QString modelText;
  QString bandText;
  std::array<SettingValue, kSettingLineCount> settings{};
  std::array<ChannelLineCells, kChannelCount> channels{};  // grid rows 1..16
};

struct ChannelFileRead {
  enum class Status {
    Read,
    // The first line is not the channel file's: the file is no channel file and is left alone
    // without a word.
    NotChannelFile,
    // A line the program reads cannot be used.
    Malformed,
  };
  Status status = Status::Read;
  // Complete when Read; when Malformed, the lines before `line` are filled in (the model line
  // among them once `line` is past it).
  ChannelFileContents contents;
  // NotChannelFile, Malformed: the line that stops the read, 0 for the file as a whole, and what
  // is wrong, placed at that line ("line 12").
  int line = 0;
  Problem problem;
};

// Reads a channel file. A UTF-8 byte-order mark makes it UTF-8; otherwise it is read in UTF-8 or
// in the code page, whichever makes its word cells grid words (the code page when that does not
// decide). Missing lines read as empty, as at the end of a file cut short, but a last channel
// line without a line end that stops before the separator after its 12th cell is refused: the
// file was cut off inside it. Lines past the 16th channel line are not read. Nothing here
// touches the program's state: the caller applies the contents only when the read is sound.
ChannelFileRead readChannelFile(const QByteArray& bytes, int codePage);

// The 46 lines of the file, without line ends.
QStringList channelFileLines(const ChannelFileContents& contents);

// The file's bytes in the code page with CR LF line ends. Refused, with the reason, when Qt
// cannot convert the code page, when a value that reading uses holds a character the code page
// lacks, or when a value would not read back as it was (a cell holding "|" or a line break, a
// receive frequency starting with a blank, a DTMF code that is not one). The list texts and
// captions after a setting line's number, which reading skips, get "?" for such characters.
Result<QByteArray> writeChannelFile(const ChannelFileContents& contents, int codePage);

// Whether a channel file can be written in the code page: not when Qt cannot convert it, or when
// it does not write the header and line ends as plain text, as UTF-16 does. The Problem then
// says how to choose another code page.
Done checkChannelFileCodePage(int codePage);

}  // namespace q5
