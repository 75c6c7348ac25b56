#pragma once

#include "DesktopSignals.h"
#include "Notice.h"
#include "RunProgress.h"
#include "RunWorker.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class PageHost;
class QProgressBar;
class QTimer;
class QWidget;
struct JoinRequest;
struct SplitRequest;

// The life of the window's one run, a split, a join or a Check: it runs on
// the worker, its percentage and the time left show in the progress bar,
// Stop ends it, and its end is one notice (or the finish, with "Open
// folder"). Closing the window during a run asks first. Only one run at a
// time: a start while one runs is ignored.
class RunController : public QObject {
    Q_OBJECT
public:
    // Notices go through host; window is what the desktop alerts.
    RunController(QWidget& window, PageHost& host, QProgressBar& bar);
    ~RunController() override; // stops a run and waits for it

    void setDesktopSignals(std::unique_ptr<DesktopSignals> desktop) { m_desktop = std::move(desktop); }
    void setProgressClock(RunProgress::Clock clock) { m_progress = RunProgress(std::move(clock)); }

    bool isRunning() const { return m_worker->isRunning(); }
    // The window is closing: nothing more starts, no end is shown.
    bool isClosing() const { return m_closing; }

    void startSplit(const SplitRequest& request);
    void startJoin(const JoinRequest& request);
    // Reads the set of baseName against its checksum file, writing nothing.
    void startCheck(const QString& baseName);
    void requestStop();

    // Whether the window may close now. During a run the user is asked
    // (No, the default, keeps it going); not when an end signal (logging
    // out, kill) closes the window. A run that ended while the question was
    // open is shown once it is answered, either way.
    bool mayClose(bool endSignal);
    // Stops a run and waits for it to clean up; nothing of it is shown.
    void closeDown();

    // The progress bar's text at this moment ("37 % – noch 0:42").
    QString progressText() const;
    // The bar shows nothing of a run that is past.
    void clearProgress();
    // The bar's text in the window's new language.
    void retranslate();

signals:
    // A run began (the window locks what the run read at its start) or
    // ended (unlocked, before its notice is shown).
    void runningChanged(bool running);
    // A join deleted its parts: the set the join page shows is gone.
    void partsDeleted();

private:
    enum class Kind { Split, Join, Check };
    void begin(Kind kind, RunWorker::Job job);
    void showProgress(int percent);
    QString endedProgressText() const;
    void end(const RunEnd& end);
    void showRunEnd(const RunResult& result);
    void showCheckEnd(const SetCheck& check);
    void showFinish(const Notice& notice, const QString& folder);
    QString text(Text key) const;

    QWidget& m_window;
    PageHost& m_host;
    QProgressBar& m_bar;
    std::unique_ptr<DesktopSignals> m_desktop;
    RunWorker* m_worker = nullptr;
    RunProgress m_progress;
    QTimer* m_progressTimer = nullptr; // counts the time left down between percentages
    // The run in progress, or the last one: what its end needs to know.
    Kind m_kind = Kind::Split;
    bool m_stopped = false;        // it ended without finishing
    QString m_destination;         // the file a join writes (in the target folder, if one is set)
    bool m_closing = false;
    bool m_askingToClose = false;     // the question whether to stop a run and close is open
    std::optional<RunEnd> m_heldEnd;  // a run's end that came while that question was open
};
