#include "ErrorText.h"

#include <cerrno>
#include <cstring>

namespace {
constexpr KnownError KnownErrors[] = {
    {EPERM, "IDS_1001"},   {ENOENT, "IDS_1002"}, {EIO, "IDS_1005"},       {EACCES, "IDS_1013"},
    {EEXIST, "IDS_1017"}, {ENOTDIR, "IDS_1020"}, {EISDIR, "IDS_1021"}, {EINVAL, "IDS_1022"},
    {EFBIG, "IDS_1027"},   {ENOSPC, "IDS_1028"}, {EROFS, "IDS_1030"},   {ENAMETOOLONG, "IDS_1036"},
#ifdef ELOOP
    {ELOOP, "IDS_1040"},
#endif
#ifdef EDQUOT
    {EDQUOT, "IDS_1122"},
#endif
};
}

std::span<const KnownError> knownErrors()
{
    return KnownErrors;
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
    for (const KnownError& known : knownErrors()) {
        if (known.number == error)
            return GetTextOrDefault(QString::fromLatin1(known.key), language);
    }
    return QString::fromLocal8Bit(std::strerror(error));
}
