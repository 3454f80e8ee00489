#pragma once

#include <QHash>
#include <QString>

class QWidget;

namespace q5 {

// Marks a widget as one of the program's windows, so that the captions of the windows it
// parents are not taken for its own.
void markAsWindow(QWidget* window);

// Puts the language's composed captions ("Window/Control" -> text) into one window: its title
// and the texts of the labels, buttons, group boxes, menus and menu items named in them.
void applyCaptions(QWidget* window, const QHash<QString, QString>& captions);

}  // namespace q5
