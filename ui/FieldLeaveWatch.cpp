/*
 * Tells a field's owner that the user left it: a focus loss by mouse is held until the button is
 * released, other accepted reasons report at once.
 */
#include "FieldLeaveWatch.h"

#include "PageHost.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>

FieldLeaveWatch::FieldLeaveWatch(QLineEdit* field, PageHost& host, std::function<void()> left)
    : QObject(field), m_field(field), m_host(host), m_left(std::move(left))
{
    field->installEventFilter(this);
}

bool FieldLeaveWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::FocusOut && !m_host.isBusy() && !m_host.movesFocus()
        && m_field->isVisible()) {
        switch (static_cast<QFocusEvent*>(event)->reason()) {
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
            break;
        case Qt::MouseFocusReason:
            if (!m_pending) {
                m_pending = true;
                // The release goes to the clicked control, not the field, so the whole application
                // is watched until then.
                qApp->installEventFilter(this);
            }
            break;
        default:
            m_left();
        }
    } else if (m_pending && event->type() == QEvent::MouseButtonRelease) {
        // Queued so the clicked control handles the release first; if its handler calls runPending
        // itself, this later call finds nothing pending.
        QMetaObject::invokeMethod(this, &FieldLeaveWatch::runPending, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void FieldLeaveWatch::runPending()
{
    if (!m_pending)
        return;
    m_pending = false;
    qApp->removeEventFilter(this);
    // Asked again because the click may have started a run meanwhile.
    if (!m_host.isBusy())
        m_left();
}
