#pragma once

#include "RunResult.h"
#include "SetCheck.h"

#include <QObject>
#include <functional>
#include <variant>

class QThread;

// What a run came to: a split's or join's result, or what a Check found.
using RunEnd = std::variant<RunResult, SetCheck>;

// Runs one split, join or Check at a time on a thread of its own. The
// percentage and the end arrive as queued signals on the thread that owns this.
class RunWorker : public QObject {
    Q_OBJECT
public:
    using Job = std::function<RunEnd(RunControl&)>;

    explicit RunWorker(QObject* parent = nullptr);
    ~RunWorker() override;

    // False when a run is already in progress.
    bool start(Job job);
    bool isRunning() const { return m_thread != nullptr; }
    void requestStop();
    // Asks the run to stop and waits until its thread has ended; its end
    // is then never delivered.
    void stopAndWait();

signals:
    void percentChanged(int percent);
    void finished(const RunEnd& end);

private:
    QThread* m_thread = nullptr;
    RunControl* m_control = nullptr;
    quint64 m_runNumber = 0; // a late end of a run waited for is dropped
};
