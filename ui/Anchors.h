#pragma once

#include <QList>
#include <QObject>
#include <QRect>

class QWidget;

// Places controls at designed pixel positions and keeps the edges named in
// their anchors at the same distance from the parent's edges when it is
// resized (a control anchored left and right widens with its parent).
class Anchors : public QObject {
public:
    // designSize: the parent's size the positions were designed for.
    Anchors(QWidget* parent, QSize designSize);

    // Placing a child again replaces its earlier place.
    void place(QWidget* child, QRect designRect, Qt::Edges anchors = Qt::LeftEdge | Qt::TopEdge);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Placed {
        QWidget* widget;
        QRect rect;
        Qt::Edges edges;
    };
    void apply(const Placed& placed, QSize parentSize) const;

    QWidget* m_parent;
    QSize m_design;
    QList<Placed> m_placed;
};
