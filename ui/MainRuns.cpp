// Starting, stopping and reporting the runs the pages hand over.
#include "ParzelloMain.h"

#include "FigureTexts.h"
#include "JoinJob.h"
#include "Preferences.h"
#include "JoinPage.h"
#include "RunReport.h"
#include "RunWorker.h"
#include "SplitJob.h"
#include "SplitPage.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolButton>

void ParzelloMain::BitBtnGOClick()
{
    if (isRunning())
        return;
    const std::optional<SplitRequest> request = TabSheet1->startRequest(m_copyOptions, m_volumes);
    if (!request) {
        clearProgress(); // nothing started: a past run's line would read as this one's
        return;
    }
    m_run.destination.clear();
    beginRun(true);
    m_worker->start([request = *request](RunControl& control) { return splitFile(request, control); });
}

void ParzelloMain::BitBtnGOKClick()
{
    if (isRunning())
        return;
    const std::optional<JoinRequest> request = TabSheet2->startRequest(m_copyOptions, m_volumes);
    if (!request) {
        clearProgress();
        return;
    }
    m_run.destination = joinDestination(*request);
    beginRun(false);
    m_worker->start([request = *request](RunControl& control) { return joinParts(request, control); });
}

void ParzelloMain::ToolButtonSTOPClick()
{
    m_worker->requestStop();
}

// While a run is in progress only the language, Info, Stop and Close react;
// the fields and "..." buttons are locked, as a run reads them at its start.
void ParzelloMain::beginRun(bool split)
{
    // Locking the field that has the cursor moves the cursor; no field
    // handler may run for that.
    const QScopedValueRollback<int> quiet(m_windowMovesFocus, m_windowMovesFocus + 1);
    m_run.focusBefore = focusWidget();
    m_run.isSplit = split;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ToolButtonGOS->setEnabled(false);
    ToolButtonGOK->setEnabled(false);
    TabSheet1->setLocked(true);
    TabSheet2->setLocked(true);
    ToolButtonSTOP->show();
    m_progress.start();
    ProgressBar1->setTextVisible(true);
    showProgress(0);
    m_progressTimer->start();
}

QString ParzelloMain::progressText() const
{
    return m_progress.text(m_dispatcher.activeLanguage());
}

void ParzelloMain::showProgress(int percent)
{
    m_progress.setPercent(percent);
    ProgressBar1->setFormat(progressText());
    ProgressBar1->setValue(percent);
}

void ParzelloMain::clearProgress()
{
    if (isRunning())
        return;
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    m_run.stopped = false;
}

// A finished run keeps its percentage; one that was stopped or failed says
// so instead, since the percentage it reached was never done.
QString ParzelloMain::endedProgressText() const
{
    if (m_run.stopped)
        return GetTextOrDefault(Text::ProcessingAborted);
    return GetTextOrDefault(Text::ProgressPercent).arg(ProgressBar1->value());
}

void ParzelloMain::endRun(const RunResult& result)
{
    if (m_closing)
        return;
    // Its notice waits until the question whether to close is answered.
    if (m_askingToClose) {
        m_heldEnd = result;
        return;
    }
    m_progressTimer->stop();
    m_run.stopped = result.outcome != RunResult::Finished;
    if (m_run.stopped)
        ProgressBar1->setValue(0);
    ProgressBar1->setFormat(endedProgressText());
    // Refused before it wrote anything (another run holds the set): the
    // bar shows no run.
    if (result.refused)
        ProgressBar1->setTextVisible(false);
    QApplication::restoreOverrideCursor();
    {
        const QScopedValueRollback<int> quiet(m_windowMovesFocus, m_windowMovesFocus + 1);
        TabSheet1->setLocked(false);
        TabSheet2->setLocked(false);
        ToolButtonSTOP->hide();
        updateStartButtons();
        if (m_run.focusBefore && m_run.focusBefore->isVisible())
            m_run.focusBefore->setFocus(Qt::OtherFocusReason);
    }
    // The run says what it wrote and where; nothing is looked up again.
    if (result.outcome == RunResult::Finished && m_run.isSplit) {
        const QString folder = QFileInfo(result.folder).absoluteFilePath();
        showFinish(splitFinishNotice(result, language()), folder);
        Preferences::setFolder(QStringLiteral("join"), folder);
        return;
    }
    if (result.outcome == RunResult::Finished) {
        // The parts are gone: the page no longer shows a set to join.
        if (result.deletedParts > 0)
            TabSheet2->forgetSet();
        showFinish(joinFinishNotice(result, language()), QFileInfo(result.folder).absoluteFilePath());
        return;
    }
    // A long run ends while the user works elsewhere: the task bar says so.
    if (!isActiveWindow())
        QApplication::alert(this);
    if (m_run.isSplit) {
        for (const Notice& notice : describeSplitResult(result, language()))
            showNotice(notice);
    } else {
        showNotice(describeJoinResult(result, m_run.destination, language()));
    }
}

// A finished run says what was written and where, and offers to open that
// folder. A user looking elsewhere also gets a desktop notification.
void ParzelloMain::showFinish(const Notice& notice, const QString& folder)
{
    if (!isActiveWindow())
        m_desktop->notify(this, notice.caption, notice.text + u' ' + notice.path);
    Notice finish = notice;
    finish.icon = Notice::Icon::Information;
    finish.extraButton = GetTextOrDefault(Text::OpenFolder);
    if (showNotice(finish) == DialogPort::Answer::Extra)
        m_desktop->openFolder(folder);
}
