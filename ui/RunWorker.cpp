/*
 * Runs one job at a time on its own thread and posts the result back to this object's thread.
 * There the thread is joined and the control freed before finished is emitted, so a slot may start
 * the next run at once.
 */
#include "RunWorker.h"

#include <QPointer>
#include <QThread>

RunWorker::RunWorker(QObject* parent) : QObject(parent) {}

RunWorker::~RunWorker()
{
    stopAndWait();
}

bool RunWorker::start(Job job)
{
    if (m_thread)
        return false;
    auto* control = new RunControl;
    control->percentChanged = [this](int percent) { emit percentChanged(percent); };
    const quint64 run = ++m_runNumber;
    QThread* thread = QThread::create([this, control, run, job = std::move(job)] {
        const RunEnd end = job(*control);
        // Handed to this object's thread, where the run is cleaned up.
        QMetaObject::invokeMethod(this, [this, run, end] {
            // An end still queued when stopAndWait() cleaned up arrives late, perhaps during a
            // newer run; the number tells them apart.
            if (!m_thread || run != m_runNumber)
                return;
            m_thread->wait();
            m_thread->deleteLater();
            m_thread = nullptr;
            delete m_control;
            m_control = nullptr;
            emit finished(end);
        }, Qt::QueuedConnection);
    });
    m_thread = thread;
    m_control = control;
    thread->start();
    return true;
}

void RunWorker::requestStop()
{
    if (m_control)
        m_control->stopRequested = true;
}

void RunWorker::stopAndWait()
{
    if (!m_thread)
        return;
    m_control->stopRequested = true;
    // The job uses the control until it returns, so the wait comes before the delete.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    delete m_control;
    m_control = nullptr;
}
