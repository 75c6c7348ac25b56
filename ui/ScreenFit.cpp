#include "ScreenFit.h"

#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace {
// A window manager's frame and title bar, which the dialog's size leaves out.
constexpr QSize FrameAllowance(16, 40);
// The title bar's icon and buttons beside the title.
constexpr int TitleBarExtras = 140;
}

QRect dialogRoom(const QWidget* parent)
{
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QRect(0, 0, 1024, 768);
    QRect room = screen->availableGeometry();
    room.setSize(room.size() - FrameAllowance);
    room.translate(FrameAllowance.width() / 2, FrameAllowance.height() - FrameAllowance.width() / 2);
    return room;
}

void fitDialogToScreen(QWidget& dialog, const QWidget* parent)
{
    dialog.ensurePolished();
    if (QLayout* layout = dialog.layout())
        layout->activate();
    const QRect room = dialogRoom(parent);
    // An explicit minimum overrides the one the layout would force on the
    // dialog; below the room's size the controls share what there is.
    const QSize least = dialog.minimumSize().expandedTo(dialog.minimumSizeHint());
    dialog.setMinimumSize(least.boundedTo(room.size()));
    // A dialog not resized yet has Qt's placeholder size, not its own.
    QSize size = dialog.testAttribute(Qt::WA_Resized) ? dialog.size() : dialog.sizeHint();
    size = size.expandedTo(dialog.minimumSize());
    size = size.boundedTo(room.size());
    QRect frame(QPoint(0, 0), size);
    frame.moveCenter(room.center());
    dialog.setGeometry(frame);
}

int widthForTitle(const QWidget& dialog, const QWidget* parent)
{
    QFont bold = dialog.font();
    bold.setBold(true);
    return qMin(QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + TitleBarExtras, dialogRoom(parent).width());
}
