#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>

// Hands the modal dialog that the next call opens to act, once it is shown.
// act records what it sees and closes the dialog; it must not use QVERIFY
// and friends, whose failure would return from act and leave the dialog
// open. A dialog that never opens costs timeoutMs, not a stuck test: check
// seen() after the call.
class ModalWatch {
public:
    explicit ModalWatch(std::function<void(QWidget*)> act, int timeoutMs = 5000) : m_act(std::move(act))
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this, timeoutMs] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal->isVisible()) {
                m_poll.stop();
                m_seen = true;
                m_act(modal);
            } else if (m_clock.hasExpired(timeoutMs)) {
                m_poll.stop();
            }
        });
        m_clock.start();
        m_poll.start();
    }
    bool seen() const { return m_seen; }

private:
    std::function<void(QWidget*)> m_act;
    QTimer m_poll;
    QElapsedTimer m_clock;
    bool m_seen = false;
};
