#include "Digest.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <QCryptographicHash>
#include <optional>

#ifdef PARZELLO_LIBCRYPTO_NAME
#include <dlfcn.h>
#include <openssl/evp.h>

namespace {
// libcrypto is opened when the first digest is taken, not when the program
// starts: most runs take none, and loading it made every start about 3 ms
// slower (about 10 ms from a cold disk).
struct Crypto {
    decltype(&EVP_MD_CTX_new) newContext = nullptr;
    decltype(&EVP_MD_CTX_free) freeContext = nullptr;
    decltype(&EVP_sha256) sha256 = nullptr;
    decltype(&EVP_DigestInit_ex) init = nullptr;
    decltype(&EVP_DigestUpdate) update = nullptr;
    decltype(&EVP_DigestFinal_ex) final = nullptr;
};

template <typename Function>
bool resolve(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

// Null where the library or one of its functions is missing: QtCore's hash then.
const Crypto* crypto()
{
    static const std::optional<Crypto> loaded = []() -> std::optional<Crypto> {
        void* library = ::dlopen(PARZELLO_LIBCRYPTO_NAME, RTLD_NOW | RTLD_LOCAL);
        Crypto c;
        if (!library || !resolve(library, "EVP_MD_CTX_new", c.newContext)
            || !resolve(library, "EVP_MD_CTX_free", c.freeContext) || !resolve(library, "EVP_sha256", c.sha256)
            || !resolve(library, "EVP_DigestInit_ex", c.init) || !resolve(library, "EVP_DigestUpdate", c.update)
            || !resolve(library, "EVP_DigestFinal_ex", c.final))
            return std::nullopt;
        return c;
    }();
    return loaded ? &*loaded : nullptr;
}
}

struct Sha256::State {
    const Crypto* lib = crypto();
    EVP_MD_CTX* context = lib ? lib->newContext() : nullptr;
    std::optional<QCryptographicHash> qt;
    State()
    {
        if (context)
            lib->init(context, lib->sha256(), nullptr);
        else
            qt.emplace(QCryptographicHash::Sha256);
    }
    ~State()
    {
        if (context)
            lib->freeContext(context);
    }
};

void Sha256::add(const char* data, qint64 size)
{
    if (size <= 0)
        return;
    if (m_state->context)
        m_state->lib->update(m_state->context, data, size_t(size));
    else
        m_state->qt->addData(QByteArrayView(data, size));
}

QByteArray Sha256::result()
{
    if (!m_state->context) {
        const QByteArray digest = m_state->qt->result();
        m_state->qt->reset();
        return digest;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    m_state->lib->final(m_state->context, digest, &length);
    m_state->lib->init(m_state->context, m_state->lib->sha256(), nullptr);
    return QByteArray(reinterpret_cast<const char*>(digest), int(length));
}

const char* sha256Backend()
{
    return crypto() ? "libcrypto" : "QCryptographicHash";
}
#else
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
                if (queue.empty())
                    return;
                block = std::move(queue.front());
                queue.pop_front();
            }
            changed.notify_all();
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
    if (m_worker->thread.joinable())
        m_worker->thread.join();
    return m_worker->hash.result();
}

QByteArray digestHex(const QByteArray& digest)
{
    return digest.toHex();
}
