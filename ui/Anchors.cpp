/*
 * Lays out a parent's children by adding the parent's growth since design time to their designed
 * rectangles. Placing a child and resizing the parent both compute from the stored rectangle,
 * never from the current geometry, so repeated resizes cannot add up errors.
 */
#include "Anchors.h"

#include <QEvent>
#include <QWidget>

Anchors::Anchors(QWidget* parent, QSize designSize) : QObject(parent), m_parent(parent), m_design(designSize)
{
    parent->installEventFilter(this);
}

void Anchors::place(QWidget* child, QRect designRect, Qt::Edges anchors)
{
    const auto placed = std::find_if(m_placed.begin(), m_placed.end(), [child](const Placed& p) { return p.widget == child; });
    if (placed != m_placed.end())
        *placed = {child, designRect, anchors};
    else
        m_placed.append({child, designRect, anchors});
    apply({child, designRect, anchors}, m_parent->size());
}

bool Anchors::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_parent && event->type() == QEvent::Resize) {
        for (const Placed& placed : std::as_const(m_placed))
            apply(placed, m_parent->size());
    }
    // False lets the parent still handle its own resize.
    return false;
}

void Anchors::apply(const Placed& placed, QSize parentSize) const
{
    // Negative when the parent is smaller than designed. Designed 400 wide and now 500, dw is 100:
    // a right-anchored child moves from 300 to 400.
    const int dw = parentSize.width() - m_design.width();
    const int dh = parentSize.height() - m_design.height();
    QRect r = placed.rect;
    if (placed.edges & Qt::RightEdge) {
        if (placed.edges & Qt::LeftEdge)
            r.setWidth(qMax(0, r.width() + dw));
        else
            r.moveLeft(r.left() + dw);
    }
    if (placed.edges & Qt::BottomEdge) {
        if (placed.edges & Qt::TopEdge)
            r.setHeight(qMax(0, r.height() + dh));
        else
            r.moveTop(r.top() + dh);
    }
    placed.widget->setGeometry(r);
}
