#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <optional>

class QWidget;

// Where the main window opens. A remembered frame is used when it lies
// wholly inside one screen's available area; otherwise the window opens
// centred on the screen that holds the cursor (the first screen when none
// does). Either way the result lies inside that area: a frame larger than
// the area shrinks to it (the window then scrolls or squeezes its pages).
// Frames are in the desktop's coordinates, screens their available areas.
QRect placeWindow(const std::optional<QRect>& remembered, const QSize& wanted, const QList<QRect>& screens,
                  const QPoint& cursor);

// Puts window where placeWindow says, on the screens there are now and with
// the cursor where it is. A frame smaller than the window's minimum size
// lowers that minimum: the window's controls then give up room (they are
// anchored) rather than lie off the screen. Qt's restoreGeometry() is no
// substitute: it leaves a frame larger than the screen, or partly off it,
// as it was.
void placeOnScreen(QWidget& window, const std::optional<QRect>& remembered);
