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
#include <QLocale>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolButton>

void ParzelloMain::BitBtnGOClick()
{
    if (isRunning())
        return;
    const std::optional<SplitRequest> request = TabSheet1->startRequest(m_copyOptions, m_volumes);
    if (!request)
        return;
    m_split = request;
    beginRun(true);
    m_worker->start([request = *request](RunControl& control) { return splitFile(request, control); });
}

void ParzelloMain::BitBtnGOKClick()
{
    if (isRunning())
        return;
    const std::optional<JoinRequest> request = TabSheet2->startRequest(m_copyOptions, m_volumes);
    if (!request)
        return;
    m_joinResult = joinDestination(*request);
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
    m_focusBeforeRun = focusWidget();
    m_runIsSplit = split;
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
    m_runStopped = false;
}

// A finished run keeps its percentage; one that was stopped or failed says
// so instead, since the percentage it reached was never done.
QString ParzelloMain::endedProgressText() const
{
    if (m_runStopped)
        return GetTextOrDefault(QStringLiteral("IDS_22"));
    return GetTextOrDefault(QStringLiteral("IDS_47")).arg(ProgressBar1->value());
}

void ParzelloMain::endRun(const RunResult& result)
{
    if (m_closing)
        return;
    m_progressTimer->stop();
    m_runStopped = result.outcome != RunResult::Finished;
    if (m_runStopped)
        ProgressBar1->setValue(0);
    ProgressBar1->setFormat(endedProgressText());
    QApplication::restoreOverrideCursor();
    {
        const QScopedValueRollback<int> quiet(m_windowMovesFocus, m_windowMovesFocus + 1);
        TabSheet1->setLocked(false);
        TabSheet2->setLocked(false);
        ToolButtonSTOP->hide();
        updateStartButtons();
        if (m_focusBeforeRun && m_focusBeforeRun->isVisible())
            m_focusBeforeRun->setFocus(Qt::OtherFocusReason);
    }
    if (result.outcome == RunResult::Finished && m_runIsSplit && m_split) {
        const QFileInfo source(m_split->source);
        const QString folder = QFileInfo(splitBaseName(*m_split)).absolutePath(); // the parts are there
        showFinish({splitFinishedText(result.parts, m_split->maxPartSize, source.size(), folder, language(), QLocale()),
                    GetTextOrDefault(QStringLiteral("IDS_112"))},
                   folder);
        Preferences::setFolder(QStringLiteral("join"), folder);
        return;
    }
    if (result.outcome == RunResult::Finished && !m_runIsSplit) {
        const QFileInfo joined(m_joinResult);
        showFinish({joinFinishedText(m_joinResult, joined.size(), language(), QLocale()),
                    GetTextOrDefault(QStringLiteral("IDS_113"))},
                   joined.absolutePath());
        return;
    }
    // A long run ends while the user works elsewhere: the task bar says so.
    if (!isActiveWindow())
        QApplication::alert(this);
    if (m_runIsSplit) {
        for (const Notice& notice : describeSplitResult(result, language()))
            showNotice(notice);
    } else {
        showNotice(describeJoinResult(result, m_joinResult, language()));
    }
}

// A finished run says what was written and where, and offers to open that
// folder. A user looking elsewhere also gets a desktop notification.
void ParzelloMain::showFinish(const Notice& notice, const QString& folder)
{
    if (!isActiveWindow())
        m_desktop->notify(this, notice.caption, notice.text);
    Notice finish = notice;
    finish.icon = Notice::Icon::Information;
    finish.extraButton = GetTextOrDefault(QStringLiteral("IDS_111"));
    if (showNotice(finish) == DialogPort::Answer::Extra)
        m_desktop->openFolder(folder);
}
