#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <mutex>
#include <thread>

// Asks the disk to start writing a file's finished stretches from a thread
// of its own: the file system allocates and submits them there, while the
// copy goes on, instead of in the copying thread. Errors are left to the
// flush that every run makes before it names what it wrote. Where the
// system has no such call it does nothing.
class WriteBehind {
public:
    explicit WriteBehind(int fd) : m_fd(fd) {}
    ~WriteBehind(); // waits for the push under way; the file must still be open
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    // Everything before end is written: have it pushed. Does not wait.
    void pushUpTo(qint64 end);

private:
    void work();

    const int m_fd;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    qint64 m_requested = 0;
    qint64 m_pushed = 0;
    bool m_closing = false;
    std::thread m_thread;
};
