// The window's run from Start to its notice, and the question on closing during it.
#include "RunController.h"

#include "JoinJob.h"
#include "PageHost.h"
#include "Preferences.h"
#include "RunReport.h"
#include "SplitJob.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressBar>
#include <QTimer>

RunController::RunController(QWidget& window, PageHost& host, QProgressBar& bar)
    : QObject(&window), m_window(window), m_host(host), m_bar(bar), m_desktop(std::make_unique<QtDesktopSignals>()),
      m_worker(new RunWorker(this)), m_progressTimer(new QTimer(this))
{
    connect(m_worker, &RunWorker::percentChanged, this, &RunController::showProgress);
    connect(m_worker, &RunWorker::finished, this, &RunController::end);
    m_progressTimer->setInterval(1000);
    connect(m_progressTimer, &QTimer::timeout, this, [this] { showProgress(m_progress.percent()); });
}

RunController::~RunController()
{
    closeDown();
}

QString RunController::text(Text key) const
{
    return GetTextOrDefault(key, m_host.language());
}

void RunController::startSplit(const SplitRequest& request)
{
    m_destination.clear();
    begin(Kind::Split, [request](RunControl& control) { return RunEnd(splitFile(request, control)); });
}

void RunController::startJoin(const JoinRequest& request)
{
    m_destination = joinDestination(request);
    begin(Kind::Join, [request](RunControl& control) { return RunEnd(joinParts(request, control)); });
}

void RunController::startCheck(const QString& baseName)
{
    begin(Kind::Check, [baseName](RunControl& control) { return RunEnd(checkSet(baseName, control)); });
}

void RunController::requestStop()
{
    m_worker->requestStop();
}

// The worker is started first: what the window locks in answer to
// runningChanged then finds a run in progress. Its percentages and end
// arrive through the event loop, after all of this.
void RunController::begin(Kind kind, RunWorker::Job job)
{
    if (m_closing || !m_worker->start(std::move(job)))
        return;
    m_kind = kind;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    emit runningChanged(true);
    m_progress.start();
    m_bar.setTextVisible(true);
    showProgress(0);
    m_progressTimer->start();
}

QString RunController::progressText() const
{
    return m_progress.text(m_host.language());
}

void RunController::showProgress(int percent)
{
    m_progress.setPercent(percent);
    m_bar.setFormat(progressText());
    m_bar.setValue(percent);
}

void RunController::clearProgress()
{
    if (isRunning())
        return;
    m_bar.setValue(0);
    m_bar.setTextVisible(false);
    m_stopped = false;
}

void RunController::retranslate()
{
    // A run that has ended keeps its percentage, with no time left.
    if (m_bar.isTextVisible())
        m_bar.setFormat(isRunning() ? progressText() : endedProgressText());
}

// A finished run keeps its percentage; one that was stopped or failed says
// so instead, since the percentage it reached was never done.
QString RunController::endedProgressText() const
{
    if (m_stopped)
        return text(Text::ProcessingAborted);
    return text(Text::ProgressPercent).arg(m_bar.value());
}

void RunController::end(const RunEnd& ended)
{
    if (m_closing)
        return;
    // Its notice waits until the question whether to close is answered.
    if (m_askingToClose) {
        m_heldEnd = ended;
        return;
    }
    m_progressTimer->stop();
    const RunResult* run = std::get_if<RunResult>(&ended);
    const SetCheck* check = std::get_if<SetCheck>(&ended);
    // Refused before it wrote anything (another run holds the set), or a
    // Check with no checksum file to read against: the bar shows no run.
    bool showsRun = true;
    if (run) {
        m_stopped = run->outcome != RunResult::Finished;
        showsRun = !run->refused;
    } else {
        m_stopped = check->stopped;
        showsRun = check->checksums.status == ChecksumRead::Read;
        if (showsRun && !m_stopped)
            showProgress(100); // every part was read
    }
    if (m_stopped)
        m_bar.setValue(0);
    m_bar.setFormat(endedProgressText());
    if (!showsRun)
        m_bar.setTextVisible(false);
    QApplication::restoreOverrideCursor();
    emit runningChanged(false);
    if (run)
        showRunEnd(*run);
    else
        showCheckEnd(*check);
}

void RunController::showRunEnd(const RunResult& result)
{
    // The run says what it wrote and where; nothing is looked up again.
    if (result.outcome == RunResult::Finished && m_kind == Kind::Split) {
        const QString folder = QFileInfo(result.folder).absoluteFilePath();
        showFinish(splitFinishNotice(result, m_host.language()), folder);
        Preferences::setFolder(QStringLiteral("join"), folder);
        return;
    }
    if (result.outcome == RunResult::Finished) {
        if (result.deletedParts > 0)
            emit partsDeleted();
        showFinish(joinFinishNotice(result, m_host.language()), QFileInfo(result.folder).absoluteFilePath());
        return;
    }
    // A long run ends while the user works elsewhere: the task bar says so.
    if (!m_window.isActiveWindow())
        QApplication::alert(&m_window);
    if (m_kind == Kind::Split) {
        for (const Notice& notice : describeSplitResult(result, m_host.language()))
            m_host.showNotice(notice);
    } else {
        m_host.showNotice(describeJoinResult(result, m_destination, m_host.language()));
    }
}

// What a Check found is one notice: the verdict on top, the parts that are
// not good below it. Another run on the set refuses it as it refuses a join.
void RunController::showCheckEnd(const SetCheck& check)
{
    if (!m_window.isActiveWindow())
        QApplication::alert(&m_window);
    if (check.refusal.outcome != RunResult::Finished) {
        m_host.showNotice(describeJoinResult(check.refusal, QString(), m_host.language()));
        return;
    }
    QStringList below = setCheckLines(check, m_host.language());
    const bool read = check.checksums.status == ChecksumRead::Read;
    const QString verdict = read ? below.takeLast() : below.takeFirst();
    Notice result{verdict, QString(), check.allGood() ? Notice::Icon::Information : Notice::Icon::Warning};
    result.informative = below.join(u'\n');
    m_host.showNotice(result);
}

// A finished run says what was written and where, and offers to open that
// folder. A user looking elsewhere also gets a desktop notification.
void RunController::showFinish(const Notice& notice, const QString& folder)
{
    if (!m_window.isActiveWindow())
        m_desktop->notify(&m_window, notice.caption, notice.text + u' ' + notice.path);
    Notice finish = notice;
    finish.icon = Notice::Icon::Information;
    finish.extraButton = text(Text::OpenFolder);
    if (m_host.showNotice(finish) == DialogPort::Answer::Extra)
        m_desktop->openFolder(folder);
}

// Closing the window during a run asks first, since a stray click would end
// a long run: No (the default, and Esc) keeps it going; Yes stops it as Stop
// does, waits for it to clean up, and closes without a notice.
bool RunController::mayClose(bool endSignal)
{
    if (!isRunning() || m_closing || endSignal)
        return true;
    if (m_askingToClose) // closed again while the question is open
        return false;
    Notice question{text(Text::StopRunAndClose), text(Text::RunInProgress), Notice::Icon::Warning, Notice::Buttons::YesNo,
                    text(Text::StoppingLeavesNothing), Notice::DefaultButton::No};
    m_askingToClose = true;
    const bool stop = m_host.showNotice(question) == DialogPort::Answer::Yes;
    m_askingToClose = false;
    if (m_closing) // an end signal closed the window meanwhile
        return true;
    // A run that ended while the user was asked says so now, either way.
    if (std::optional<RunEnd> ended = std::exchange(m_heldEnd, std::nullopt))
        end(*ended);
    return stop;
}

void RunController::closeDown()
{
    const bool wasRunning = isRunning();
    m_closing = true;
    m_worker->stopAndWait();
    if (wasRunning)
        QApplication::restoreOverrideCursor();
}
