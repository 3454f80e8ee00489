#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <utility>

#include "cells/ChannelCells.h"

namespace q5 {

class Session;

// What the channel sheet shows, in the words of one language: a page to keep with the radio.
// Putting it on paper or in a PDF is the sheet library's (src/sheet), which needs Qt Gui.
struct ChannelSheetData {
  int language = 1;  // the language number of its words, which picks the sheet's font
  QString title;
  // Model, band, user name, file name and date, each as (label, value).
  QList<std::pair<QString, QString>> head;
  // The grid's column titles, columns 0 to 12, and the 16 channels with every column.
  QStringList columns;
  std::array<ChannelCells, kChannelCount> channels{};
  QString settingsTitle;
  // The settings of the channel file in line order, each as (name, value).
  QList<std::pair<QString, QString>> settings;
};

// The sheet of what the screen holds, in the session's language: the model and band lists'
// selections, the user name the radio holds (the one to write when none was read), the data's
// file (its name only), the time `now`, the grid and the function settings.
ChannelSheetData channelSheetOf(const Session& session, const QDateTime& now);

}  // namespace q5
