#pragma once

#include "RunControl.h"

#include <QObject>
#include <functional>

class QThread;

// Runs one split or join at a time on a thread of its own. The percentage
// and the result arrive as queued signals on the thread that owns this.
class RunWorker : public QObject {
    Q_OBJECT
public:
    using Job = std::function<RunResult(RunControl&)>;

    explicit RunWorker(QObject* parent = nullptr);
    ~RunWorker() override;

    // False when a run is already in progress.
    bool start(Job job);
    bool isRunning() const { return m_thread != nullptr; }
    void requestStop();
    // Asks the run to stop and waits until its thread has ended; its
    // result is then never delivered.
    void stopAndWait();

signals:
    void percentChanged(int percent);
    void finished(const RunResult& result);

private:
    QThread* m_thread = nullptr;
    RunControl* m_control = nullptr;
    quint64 m_runNumber = 0; // a late result of a run waited for is dropped
};
