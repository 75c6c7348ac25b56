#include "ErrorText.h"

#include <cerrno>
#include <cstring>

namespace {
// The catalogue keys of the errors a user of a file tool meets. The numbers
// differ between systems, so they are named by their C library constants.
struct KnownError {
    int number;
    const char* key;
};
constexpr KnownError KnownErrors[] = {
    {EPERM, "ERRNO_EPERM"},   {ENOENT, "ERRNO_ENOENT"}, {EIO, "ERRNO_EIO"},       {EACCES, "ERRNO_EACCES"},
    {EEXIST, "ERRNO_EEXIST"}, {ENOTDIR, "ERRNO_ENOTDIR"}, {EISDIR, "ERRNO_EISDIR"}, {EINVAL, "ERRNO_EINVAL"},
    {EFBIG, "ERRNO_EFBIG"},   {ENOSPC, "ERRNO_ENOSPC"}, {EROFS, "ERRNO_EROFS"},   {ENAMETOOLONG, "ERRNO_ENAMETOOLONG"},
#ifdef ELOOP
    {ELOOP, "ERRNO_ELOOP"},
#endif
#ifdef EDQUOT
    {EDQUOT, "ERRNO_EDQUOT"},
#endif
};
}

QString errorCaptionFor(int error, Language language)
{
    return GetTextOrDefault(QStringLiteral("IDS_3"), language) + QString::number(error);
}

std::optional<int> errorNumberInCaption(const QString& caption, Language language)
{
    const QString prefix = GetTextOrDefault(QStringLiteral("IDS_3"), language);
    if (!caption.startsWith(prefix))
        return std::nullopt;
    const QString digits = caption.mid(prefix.size());
    bool ok = false;
    const int error = digits.toInt(&ok);
    if (!ok || digits.isEmpty() || !digits.front().isDigit())
        return std::nullopt;
    return error;
}

QString errorMeaning(int error, Language language)
{
    if (error <= 0) // no number from the system: nothing to explain
        return {};
    for (const KnownError& known : KnownErrors) {
        if (known.number == error)
            return GetTextOrDefault(QString::fromLatin1(known.key), language);
    }
    return QString::fromLocal8Bit(std::strerror(error));
}
