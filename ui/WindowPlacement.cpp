/*
 * Works out a window's frame from plain rectangles in placeWindow, while placeOnScreen gathers the
 * current screens, cursor and window size and applies the answer.
 */
#include "WindowPlacement.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

QRect placeWindow(const std::optional<QRect>& remembered, const QSize& wanted, const QList<QRect>& screens,
                  const QPoint& cursor)
{
    if (screens.isEmpty())
        return remembered.value_or(QRect(QPoint(0, 0), wanted));
    if (remembered && remembered->isValid()) {
        for (const QRect& screen : screens)
            if (screen.contains(*remembered))
                return *remembered;
    }
    const auto holding = std::find_if(screens.begin(), screens.end(), [&](const QRect& s) { return s.contains(cursor); });
    const QRect area = holding != screens.end() ? *holding : screens.first();
    // A remembered frame that fits no screen loses its position but keeps its size, cut to the
    // area: 1600×900 on 1280×760 becomes 1280×760.
    const QSize size = (remembered && remembered->isValid() ? remembered->size() : wanted).boundedTo(area.size());
    QRect frame(QPoint(0, 0), size);
    frame.moveCenter(area.center());
    // Centring an odd size can put the frame one pixel outside.
    frame.moveLeft(std::clamp(frame.left(), area.left(), area.right() - size.width() + 1));
    // bottom() is the last row inside, hence the + 1: rows 0 to 99 and a height of 100 give an
    // upper limit of 0.
    frame.moveTop(std::clamp(frame.top(), area.top(), area.bottom() - size.height() + 1));
    return frame;
}

void placeOnScreen(QWidget& window, const std::optional<QRect>& remembered)
{
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    const QRect frame = placeWindow(remembered, window.size(), screens, QCursor::pos());
    // Lowered first, because Qt would enlarge a smaller geometry to the old minimum.
    window.setMinimumSize(window.minimumSize().boundedTo(frame.size()));
    window.setGeometry(frame);
}
