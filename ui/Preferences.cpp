/*
 * Reads and writes the user's settings, opening a fresh QSettings for each call and caching
 * nothing in between. Getters give a default, an empty string or no value when a key is missing.
 * Language, part size and window frame are also checked on reading, so an unusable entry counts as
 * not set.
 */
#include "Preferences.h"

#include "PartSizing.h"

#include <QSettings>
#include <limits>

namespace {
QSettings store()
{
    // QSettings cannot be copied; C++17 builds the returned object in place. It saves pending
    // changes when the caller's object is destroyed.
    return QSettings(QStringLiteral("Parzello"), QStringLiteral("Parzello"));
}
}

namespace Preferences {
std::optional<Language> language()
{
    const QString code = store().value(QStringLiteral("language")).toString();
    if (code == u"de")
        return Language::German;
    if (code == u"en")
        return Language::English;
    // A missing entry and an unknown code both end here.
    return std::nullopt;
}

void setLanguage(Language language)
{
    store().setValue(QStringLiteral("language"), language == Language::English ? "en" : "de");
}

std::optional<PartSize> partSize()
{
    const QSettings settings = store();
    const int unit = settings.value(QStringLiteral("partSize/unit"), 1).toInt();
    // Must come before unit indexes UnitFactor below; a missing unit has already become 1.
    if (unit < 0 || unit >= int(std::size(UnitFactor)))
        return std::nullopt;
    bool ok = false;
    qint64 number = 0;
    if (settings.contains(QStringLiteral("partSize/number"))) {
        // Text that is no whole number clears ok, so the entry is refused below.
        number = settings.value(QStringLiteral("partSize/number")).toLongLong(&ok);
    } else if (settings.contains(QStringLiteral("partSize/text"))) {
        // Read as the field reads it, in bytes, so the number is the one typed.
        const PartSizeReading old = readPartSize(settings.value(QStringLiteral("partSize/text")).toString(), 0);
        ok = !old.wholeFile();
        number = old.bytes;
    }
    // Keeps number times its factor within qint64: with a factor of 1024, the largest number
    // accepted would be 9007199254740991.
    if (!ok || number <= 0 || number > std::numeric_limits<qint64>::max() / UnitFactor[unit])
        return std::nullopt;
    return PartSize{number, unit, settings.value(QStringLiteral("partSize/preset")).toString()};
}

void setPartSize(const PartSize& size)
{
    QSettings settings = store();
    // partSize() looks for the number first, so the old text would never be read again.
    settings.remove(QStringLiteral("partSize/text"));
    settings.setValue(QStringLiteral("partSize/number"), size.number);
    settings.setValue(QStringLiteral("partSize/unit"), size.unitIndex);
    settings.setValue(QStringLiteral("partSize/preset"), size.preset);
}

QString folder(const QString& page)
{
    return store().value(QStringLiteral("folders/") + page).toString();
}

void setFolder(const QString& page, const QString& folder)
{
    store().setValue(QStringLiteral("folders/") + page, folder);
}

QString targetFolder(const QString& page)
{
    return store().value(QStringLiteral("targets/") + page).toString();
}

void setTargetFolder(const QString& page, const QString& folder)
{
    store().setValue(QStringLiteral("targets/") + page, folder);
}

bool writeChecksums()
{
    return store().value(QStringLiteral("split/checksums"), false).toBool();
}

void setWriteChecksums(bool on)
{
    store().setValue(QStringLiteral("split/checksums"), on);
}

bool deletePartsAfterJoin()
{
    return store().value(QStringLiteral("join/deleteParts"), false).toBool();
}

void setDeletePartsAfterJoin(bool on)
{
    store().setValue(QStringLiteral("join/deleteParts"), on);
}

std::optional<QRect> windowGeometry()
{
    const QRect rect = store().value(QStringLiteral("window/geometry")).toRect();
    // A missing entry reads as a null rectangle, which is not valid either.
    if (!rect.isValid())
        return std::nullopt;
    return rect;
}

void setWindowGeometry(const QRect& geometry)
{
    store().setValue(QStringLiteral("window/geometry"), geometry);
}
}
