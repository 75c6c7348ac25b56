// Handing what the pages ask to run to the RunController, and the window
// while a run is in progress.
#include "ParzelloMain.h"

#include "JoinPage.h"
#include "RunController.h"
#include "SplitPage.h"

#include <QScopedValueRollback>
#include <QToolButton>

void ParzelloMain::BitBtnGOClick()
{
    if (isBusy())
        return;
    const std::optional<SplitRequest> request = TabSheet1->startRequest(m_copyOptions, m_volumes);
    if (!request) {
        m_runs->clearProgress(); // nothing started: a past run's line would read as this one's
        return;
    }
    m_runs->startSplit(*request);
}

void ParzelloMain::BitBtnGOKClick()
{
    if (isBusy())
        return;
    const std::optional<JoinRequest> request = TabSheet2->startRequest(m_copyOptions, m_volumes);
    if (!request) {
        m_runs->clearProgress();
        return;
    }
    m_runs->startJoin(*request);
}

void ParzelloMain::startCheck(const QString& baseName)
{
    if (!isBusy())
        m_runs->startCheck(baseName);
}

void ParzelloMain::ToolButtonSTOPClick()
{
    m_runs->requestStop();
}

// While a run is in progress only the language, Info, Stop and Close react;
// the fields, "..." buttons and Check are locked, as a run reads them at its
// start. When it ends, the cursor goes back where it was.
void ParzelloMain::lockForRun(bool running)
{
    // Locking the field that has the cursor moves the cursor; no field
    // handler may run for that.
    const QScopedValueRollback<int> quiet(m_windowMovesFocus, m_windowMovesFocus + 1);
    if (running)
        m_focusBeforeRun = focusWidget();
    TabSheet1->setLocked(running);
    TabSheet2->setLocked(running);
    // Start and Stop are never offered together: Start goes off before Stop
    // shows, and comes back once Stop is hidden.
    if (running) {
        updateStartButtons();
        ToolButtonSTOP->show();
    } else {
        ToolButtonSTOP->hide();
        updateStartButtons();
    }
    if (!running && m_focusBeforeRun && m_focusBeforeRun->isVisible())
        m_focusBeforeRun->setFocus(Qt::OtherFocusReason);
}
