#include "lang/StringNumbers.h"

#include <algorithm>

#include "base/Wording.h"

namespace q5 {

namespace {

QList<int> collectUsedNumbers() {
  QList<int> numbers;
  // Display words: off, on, high, mid, low, wide, narrow, compander, scrambler.
  numbers += {34, 35, 36, 24, 37, 74, 75, 78, 79};
  // Message texts: caption, port failed, link failed, New caption, New question.
  numbers += {58, 59, 60, 62, 64};

  // About box: caption, OK button, the four lines, the licence.
  numbers += {1, 2, 3, 4, 5, 6, 1240};

  // Main window: the four menus, the band label, the File, Program and Tools commands, the
  // Language menu and its Chinese and English items, the device information command and the
  // hidden model label.
  numbers += {9, 10, 11, 12, 158, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23, 56, 57, 145, 157};
  // The read/write dialog's start button when reading (53) and writing (54); the status bar
  // of the main window and of the read/write dialog.
  numbers += {53, 54, 61};

  // Channel editor: caption and the grid's header row (column 11 "PTT ID" is fixed).
  numbers += {19, 25, 26, 27, 28, 29, 30, 73, 31, 32, 76, 33, 77};
  // Channel editor: delete all, move up, move down, delete channel.
  numbers += {96, 65, 66, 67};

  // Function settings, left panel: caption, power-off, squelch, scan resume, time-out, voice
  // prompt, battery save, DTMF timing, end-of-transmission code.
  numbers += {20, 81, 38, 43, 40, 44, 39, 108, 119};
  // Function settings, middle panel check boxes.
  numbers += {153, 154, 227, 231, 155, 87, 42};
  // Function settings, VOX group.
  numbers += {45, 46, 47};
  // Function settings, password group.
  numbers += {201, 202, 203, 204};
  // Function settings, side keys: group, long and short press, top key, long-press time.
  numbers += {100, 162, 163, 248, 152};
  // Function settings, rental group: group, days, hours, minutes, rental function.
  numbers += {195, 199, 200, 48, 196};
  // Entries of the voice prompt list and of the side-key function lists (which also use the
  // channel options 31 and 33 and the power header 30).
  numbers += {51, 52, 165, 166, 170};

  // Port dialog: caption and group, OK button, single-port check box.
  numbers += {22, 2, 142};
  // Port dialog: the heading of the list of devices that no port number names.
  numbers.append(303);

  // Device information: caption and group, OK button, user, production date, write user,
  // model, band, administrator, sale date.
  numbers += {145, 2, 241, 242, 246, 157, 158, 159, 160};

  // Read/write dialog: caption when reading or writing, exit button, status bar.
  numbers += {17, 18, 2, 61};
  // Read/write dialog: the phases, the end of an exchange, Stop, and the offer to restore.
  numbers += {306, 307, 308, 309, 310, 311, 312, 313};
  // Program menu: back up before writing, verify after writing, restore from a backup.
  numbers += {304, 305, 314};
  // File menu: compare with a file, print the channel sheet, export it as PDF.
  numbers += {791, 792, 793};

  // Fleet window: caption (and the Program menu item), the six columns, the buttons (Stop is
  // 312), what a row and the status line say, the close refusal and the report's file type.
  numbers += {360, 361, 362, 363, 364, 365, 366, 367, 368, 369, 370, 371};
  numbers += {372, 373, 374, 375, 376, 377, 378, 379, 380, 381};
  // Tools menu and window: the communication log, its buttons and its columns.
  numbers += {390, 391, 392, 393, 394, 395, 396};

  // Channel editor messages: no band selected, a frequency or a tone that cannot be read.
  numbers += {300, 301, 302};

  // The Edit menu, its items and the names of the steps they undo; the Recent files menu.
  numbers += {320, 321, 322, 323, 324, 325, 326, 327, 328, 329, 330, 331, 332, 333, 334, 335};
  numbers.append(340);
  // The question whether to save changes, its buttons, a recent file that is gone, and a file
  // Open leaves alone.
  numbers += {336, 337, 338, 339, 341, 342, 343};
  // File menu: import and export a CSV channel list; the undo step of an import.
  numbers += {700, 701, 702};
  // The undo step of a read shown as far as it came.
  numbers.append(913);
  // The undo step of a restore from a backup.
  numbers.append(950);

  // The messages of every layer.
  numbers += englishWordings().keys();

  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

}  // namespace

const QList<int>& usedStringNumbers() {
  static const QList<int> numbers = collectUsedNumbers();
  return numbers;
}

}  // namespace q5
