/*
 * Computes SHA-256 over data given in pieces, with libcrypto or Qt doing the hashing as the build
 * chose. The background variant copies each piece into a queue that one worker thread empties in
 * order, so its digest equals that of the same calls made directly. The mutex guards the queue and
 * the ending flag; the hash itself belongs to the worker until that thread is joined.
 */
#include "Digest.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#ifdef PARZELLO_SHA256_LIBCRYPTO
#include <openssl/evp.h>

struct Sha256::State {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    State()
    {
        // Only where memory ran out: nothing else can go on then either.
        if (!context || EVP_DigestInit_ex(context, EVP_sha256(), nullptr) != 1)
            qFatal("SHA-256: libcrypto could not start a digest");
    }
    ~State() { EVP_MD_CTX_free(context); }
};

void Sha256::add(const char* data, qint64 size)
{
    if (size > 0)
        EVP_DigestUpdate(m_state->context, data, size_t(size));
}

QByteArray Sha256::result()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(m_state->context, digest, &length);
    // A finished context takes no more data until it is initialised again; this lets the next
    // add() start a new digest.
    EVP_DigestInit_ex(m_state->context, EVP_sha256(), nullptr);
    return QByteArray(reinterpret_cast<const char*>(digest), int(length));
}

const char* sha256Backend()
{
    return "libcrypto";
}
#else
#include <QCryptographicHash>

struct Sha256::State {
    QCryptographicHash hash{QCryptographicHash::Sha256};
};

void Sha256::add(const char* data, qint64 size)
{
    if (size > 0)
        m_state->hash.addData(QByteArrayView(data, size));
}

QByteArray Sha256::result()
{
    const QByteArray digest = m_state->hash.result();
    m_state->hash.reset();
    return digest;
}

const char* sha256Backend()
{
    return "QCryptographicHash";
}
#endif

Sha256::Sha256() : m_state(std::make_unique<State>()) {}
Sha256::~Sha256() = default;

namespace {
constexpr qsizetype QueueLimit = 32; // blocks of the copy's buffer: 8 MiB at 256 KiB
}

struct BackgroundSha256::Worker {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<QByteArray> queue;
    bool ending = false;
    Sha256 hash;
    std::thread thread;

    void run()
    {
        for (;;) {
            QByteArray block;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return ending || !queue.empty(); });
                // Ending alone does not stop the thread: with three blocks still queued it hashes
                // all three and returns on the empty queue, so result() misses nothing.
                if (queue.empty())
                    return;
                block = std::move(queue.front());
                queue.pop_front();
            }
            changed.notify_all();
            // Hashed with the mutex released, so add() can queue further blocks meanwhile.
            hash.add(block.constData(), block.size());
        }
    }
};

BackgroundSha256::BackgroundSha256() : m_worker(std::make_unique<Worker>())
{
    m_worker->thread = std::thread([worker = m_worker.get()] { worker->run(); });
}

BackgroundSha256::~BackgroundSha256()
{
    {
        std::lock_guard lock(m_worker->mutex);
        m_worker->ending = true;
        // No one will ask for the digest now, so waiting blocks are dropped and the join waits at
        // most for the block in hand.
        m_worker->queue.clear();
    }
    m_worker->changed.notify_all();
    if (m_worker->thread.joinable())
        m_worker->thread.join();
}

void BackgroundSha256::add(const char* data, qint64 size)
{
    if (size <= 0)
        return;
    // Copied before the lock is taken, and the caller may reuse its buffer as soon as add()
    // returns.
    QByteArray block(data, size);
    std::unique_lock lock(m_worker->mutex);
    m_worker->changed.wait(lock, [&] { return m_worker->queue.size() < QueueLimit; });
    m_worker->queue.push_back(std::move(block));
    lock.unlock();
    m_worker->changed.notify_all();
}

QByteArray BackgroundSha256::result()
{
    {
        std::lock_guard lock(m_worker->mutex);
        m_worker->ending = true;
    }
    m_worker->changed.notify_all();
    // Joining first makes the worker's last write to the hash visible here; the destructor then
    // finds the thread no longer joinable.
    if (m_worker->thread.joinable())
        m_worker->thread.join();
    return m_worker->hash.result();
}
