#pragma once

#include <QObject>
#include <functional>

class PageHost;
class QLineEdit;

// Calls left() when the user leaves a field for another control of this
// window. Nothing else counts: a message box or another program taking the
// focus, the window locking its fields for a run or closing, or a page
// switch hiding the field. A click moves the focus when the mouse button goes
// down; left() waits until the click is over, so a notice never swallows it.
class FieldLeaveWatch : public QObject {
public:
    FieldLeaveWatch(QLineEdit* field, PageHost& host, std::function<void()> left);

    // A click on a control of the page that reads the field (its "..."
    // button) runs a pending check first.
    void runPending();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_field;
    PageHost& m_host;
    std::function<void()> m_left;
    bool m_pending = false;
};
