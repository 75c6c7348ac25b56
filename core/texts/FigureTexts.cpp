/*
 * Puts counts, sizes and paths into sentences of the chosen language. The wording comes from the
 * catalogue by key through text(), and its numbered places are filled with names and with figures
 * that groupedNumber has formatted for the locale. counted and byteCountText make the short
 * phrases that the longer sentences take in. The code picks the key by the case at hand, so the
 * places in a text must match the arguments of its branch.
 */
#include "FigureTexts.h"

#include "PartSet.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace {
QString text(const char* key, Language language)
{
    return GetTextOrDefault(QString::fromLatin1(key), language);
}

// The count and the word that follows it; the keys hold their leading blank.
QString counted(qint64 count, const char* singularKey, const char* pluralKey, Language language,
                const QLocale& locale)
{
    // Just 1 takes the singular; 0 is plural.
    return groupedNumber(count, locale) + text(count == 1 ? singularKey : pluralKey, language);
}

const char* reasonKey(FieldReason reason)
{
    switch (reason) {
    case FieldReason::Empty:
        return "IDS_92";
    case FieldReason::Zero:
        return "IDS_94";
    case FieldReason::Negative:
        return "IDS_95";
    case FieldReason::TooLarge:
        return "IDS_96";
    case FieldReason::NotANumber:
    case FieldReason::Number:
        break;
    }
    // Number ends here only formally: partSizeLine handles it before asking for a reason.
    return "IDS_93";
}

bool isPartName(const QString& fileName)
{
    // Must come first: it ensures more than seven characters, so size() - 4 below is a valid
    // index.
    if (!looksLikePartName(fileName))
        return false;
    for (qsizetype i = fileName.size() - 4; i < fileName.size(); ++i)
        if (fileName[i] < u'0' || fileName[i] > u'9')
            return false;
    return true;
}
}

QString fileCountText(qint64 count, Language language, const QLocale& locale)
{
    return counted(count, "IDS_97", "IDS_7", language, locale);
}

QString partCountText(qint64 count, Language language, const QLocale& locale)
{
    return counted(count, "IDS_100", "IDS_101", language, locale);
}

QString byteCountText(qint64 bytes, Language language, const QLocale& locale)
{
    // The blank is added here, unlike in counted, whose keys bring their own.
    return groupedNumber(bytes, locale) + u' ' + text(bytes == 1 ? "IDS_98" : "IDS_28", language);
}

QString partSizeLine(const PartSizeReading& reading, Language language, const QLocale& locale)
{
    if (!reading.wholeFile())
        return text("IDS_90", language).arg(byteCountText(reading.bytes, language, locale));
    return text("IDS_91", language).arg(text(reasonKey(reading.reason), language));
}

QString setSurveyText(qint64 count, qint64 totalSize, Language language, const QLocale& locale)
{
    // Nothing is put between the two phrases, so the count's texts must end with their own
    // separator.
    return counted(count, "IDS_114", "IDS_26", language, locale) + byteCountText(totalSize, language, locale);
}

QString equalPartsText(const EqualParts& parts, qint64 wanted, Language language, const QLocale& locale)
{
    const QString size = byteCountText(parts.partSize, language, locale);
    const QString count = partCountText(parts.count, language, locale);
    if (parts.count == wanted)
        return text("IDS_104", language).arg(size, count);
    return text("IDS_105", language).arg(size, count, groupedNumber(wanted, locale));
}

QString partSourceHint(const QString& sourcePath, Language language)
{
    const QString name = QFileInfo(sourcePath).fileName();
    if (!isPartName(name))
        return {};
    return text("IDS_106", language).arg(partFileName(name, 1));
}

QString splitFinishedText(qint64 parts, qint64 partSize, qint64 totalSize, const QString& folder,
                          Language language, const QLocale& locale)
{
    if (parts <= 0)
        return text("IDS_109", language);
    const QString where = QDir::toNativeSeparators(folder);
    // A single part may be smaller than the chosen limit, so its real size is shown; last then
    // equals size.
    const qint64 size = parts == 1 ? totalSize : partSize;
    // 10 bytes in 3 parts of 4 leave 10 - 8 = 2.
    const qint64 last = totalSize - (parts - 1) * size;
    const QString count = partCountText(parts, language, locale);
    if (last == size)
        return text("IDS_107", language).arg(count, byteCountText(size, language, locale), where);
    // One arg call fills all places together, so a folder name holding %1 is inserted as it
    // stands.
    return text("IDS_108", language)
        .arg(count, byteCountText(size, language, locale), byteCountText(last, language, locale), where);
}

QString joinFinishedText(const QString& resultPath, qint64 size, Language language, const QLocale& locale)
{
    const QFileInfo result(resultPath);
    return text("IDS_110", language)
        .arg(result.fileName(), byteCountText(size, language, locale), QDir::toNativeSeparators(result.absolutePath()));
}
