/*
 * Turns C library error numbers into captions and explanations, and reads the number back out of a
 * caption. Both directions build on the same catalogue prefix, so a caption has to be read in the
 * language it was written in. Explanations come from the table first and from strerror for numbers
 * the table lacks.
 */
#include "ErrorText.h"

#include <cerrno>
#include <cstring>

namespace {
constexpr KnownError KnownErrors[] = {
    {EPERM, Text::ErrorNotPermitted},   {ENOENT, Text::ErrorNoSuchFile}, {EIO, Text::ErrorInputOutput},       {EACCES, Text::ErrorPermissionDenied},
    {EEXIST, Text::ErrorFileExists}, {ENOTDIR, Text::ErrorNotAFolderOnPath}, {EISDIR, Text::ErrorIsAFolder}, {EINVAL, Text::ErrorInvalidArgument},
    {EFBIG, Text::ErrorFileTooLarge},   {ENOSPC, Text::ErrorNoSpace}, {EROFS, Text::ErrorReadOnlyDrive},   {ENAMETOOLONG, Text::ErrorNameTooLong},
#ifdef ELOOP
    {ELOOP, Text::ErrorTooManyLinks},
#endif
#ifdef EDQUOT
    {EDQUOT, Text::ErrorQuotaExceeded},
#endif
};
}

std::span<const KnownError> knownErrors()
{
    return KnownErrors;
}

QString errorCaptionFor(int error, Language language)
{
    return GetTextOrDefault(Text::ErrorCaptionPrefix, language) + QString::number(error);
}

std::optional<int> errorNumberInCaption(const QString& caption, Language language)
{
    const QString prefix = GetTextOrDefault(Text::ErrorCaptionPrefix, language);
    if (!caption.startsWith(prefix))
        return std::nullopt;
    const QString digits = caption.mid(prefix.size());
    bool ok = false;
    const int error = digits.toInt(&ok);
    // toInt also accepts a sign, so the first character must be a digit: after the prefix, "28"
    // gives 28 and "-5" gives nothing. isEmpty comes first because front() needs a character.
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
            return GetTextOrDefault(known.text, language);
    }
    return QString::fromLocal8Bit(std::strerror(error));
}
