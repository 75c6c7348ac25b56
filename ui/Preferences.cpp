#include "Preferences.h"

#include <QSettings>

namespace {
QSettings store()
{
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
    return std::nullopt;
}

void setLanguage(Language language)
{
    store().setValue(QStringLiteral("language"), language == Language::English ? "en" : "de");
}

std::optional<PartSize> partSize()
{
    const QSettings settings = store();
    if (!settings.contains(QStringLiteral("partSize/text")))
        return std::nullopt;
    return PartSize{settings.value(QStringLiteral("partSize/text")).toString(),
                    settings.value(QStringLiteral("partSize/unit"), 1).toInt()};
}

void setPartSize(const PartSize& size)
{
    QSettings settings = store();
    settings.setValue(QStringLiteral("partSize/text"), size.fieldText);
    settings.setValue(QStringLiteral("partSize/unit"), size.unitIndex);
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
    if (!rect.isValid())
        return std::nullopt;
    return rect;
}

void setWindowGeometry(const QRect& geometry)
{
    store().setValue(QStringLiteral("window/geometry"), geometry);
}
}
