#pragma once

#include <QHash>
#include <QString>

class QWidget;

namespace q5 {

// Marks a widget as one of the program's windows, so that the captions of the windows it
// parents are not taken for its own.
void markAsWindow(QWidget* window);

// Names a field that has no label, for screen readers, by the caption of another control of
// its window ("GroupBox3"), or by the window's title when the control is "".
void nameByCaptionOf(QWidget* field, const QString& control);

// Puts the language's composed captions ("Window/Control" -> text) into one window: its title
// and the texts of the labels, buttons, group boxes, menus and menu items named in them.
void applyCaptions(QWidget* window, const QHash<QString, QString>& captions);

}  // namespace q5
