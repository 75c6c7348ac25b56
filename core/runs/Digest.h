#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <memory>

// SHA-256 over data given in pieces. Built on OpenSSL's libcrypto where the
// build found it (it uses the processor's SHA instructions: on the machine
// docs/benchmarks.md names it hashed about 1.5 GB/s against QCryptographicHash's
// 40 MB/s), on QCryptographicHash where it did not.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void add(const char* data, qint64 size);
    // The 32-byte digest of everything added since the start or the last
    // result(); the hash then starts again.
    QByteArray result();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// A Sha256 fed on a thread of its own, so a second digest of the same data
// costs the copying thread a memcpy, not a second pass of the hash. The
// data is copied into a bounded queue: a hash slower than the copy holds
// the copy back instead of filling memory.
class BackgroundSha256 {
public:
    BackgroundSha256();
    ~BackgroundSha256();
    BackgroundSha256(const BackgroundSha256&) = delete;
    BackgroundSha256& operator=(const BackgroundSha256&) = delete;

    void add(const char* data, qint64 size);
    // Waits for everything added so far and gives its digest; nothing may
    // be added after this.
    QByteArray result();

private:
    struct Worker;
    std::unique_ptr<Worker> m_worker;
};

// Which of the two the build chose: "libcrypto" or "QCryptographicHash".
const char* sha256Backend();
