#pragma once

#include <QRect>

class QWidget;

// What a dialog may take of the screen its parent is on (the screen with the
// cursor without a parent): the free area, less a window manager's frame
// and title bar. At a large scale factor this is small (1280×800 at scale 2
// leaves 640×400).
QRect dialogRoom(const QWidget* parent);

// Sizes a dialog to what it asks for, but never beyond dialogRoom (its
// controls then give up room), and centres it there. Call it before the
// dialog is shown.
void fitDialogToScreen(QWidget& dialog, const QWidget* parent);

// The width a dialog needs to show its whole title in the title bar, within
// dialogRoom.
int widthForTitle(const QWidget& dialog, const QWidget* parent);
