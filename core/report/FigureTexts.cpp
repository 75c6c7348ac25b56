#include "FigureTexts.h"

#include "PartPresets.h"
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
QString counted(qint64 count, const char* singularKey, const char* pluralKey, Language language)
{
    return figureNumber(count, language) + text(count == 1 ? singularKey : pluralKey, language);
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
    return "IDS_93";
}

bool isPartName(const QString& fileName)
{
    if (!looksLikePartName(fileName))
        return false;
    for (qsizetype i = fileName.size() - 4; i < fileName.size(); ++i)
        if (fileName[i] < u'0' || fileName[i] > u'9')
            return false;
    return true;
}
}

QLocale figureLocale(Language language)
{
    return QLocale(language == Language::English ? QLocale::English : QLocale::German,
                   language == Language::English ? QLocale::UnitedStates : QLocale::Germany);
}

QString figureNumber(qint64 value, Language language)
{
    return groupedNumber(value, figureLocale(language));
}

QString readableSize(qint64 bytes, Language language)
{
    return figureLocale(language).formattedDataSize(bytes, 2, QLocale::DataSizeIecFormat);
}

QString fieldTextIn(const QString& fieldText, int unitIndex, Language language)
{
    const PartSizeReading reading = readPartSize(fieldText, unitIndex);
    if (reading.wholeFile())
        return fieldText;
    const qint64 number = reading.bytes / UnitFactor[qBound(0, unitIndex, 2)];
    const QString typed = fieldText.trimmed();
    if (typed != figureNumber(number, Language::German) && typed != figureNumber(number, Language::English))
        return fieldText;
    return figureNumber(number, language);
}

QString sizeText(qint64 bytes, Language language)
{
    const QString count = byteCountText(bytes, language);
    if (bytes < 1024)
        return count;
    return count + QStringLiteral(" (") + readableSize(bytes, language) + u')';
}

QString fileCountText(qint64 count, Language language)
{
    return counted(count, "IDS_97", "IDS_7", language);
}

QString partCountText(qint64 count, Language language)
{
    return counted(count, "IDS_100", "IDS_101", language);
}

QString byteCountText(qint64 bytes, Language language)
{
    return figureNumber(bytes, language) + u' ' + text(bytes == 1 ? "IDS_98" : "IDS_28", language);
}

QString partSizeLine(const PartSizeReading& reading, Language language)
{
    if (!reading.wholeFile())
        return text("IDS_90", language).arg(sizeText(reading.bytes, language));
    return text("IDS_91", language).arg(text(reasonKey(reading.reason), language));
}

QString setSurveyText(qint64 count, qint64 totalSize, Language language)
{
    return counted(count, "IDS_114", "IDS_26", language) + sizeText(totalSize, language);
}

QString equalPartsText(const EqualParts& parts, qint64 wanted, Language language)
{
    const QString size = sizeText(parts.partSize, language);
    const QString count = partCountText(parts.count, language);
    if (parts.count == wanted)
        return text("IDS_104", language).arg(size, count);
    return text("IDS_105", language).arg(size, count, figureNumber(wanted, language));
}

QString partSourceHint(const QString& sourcePath, Language language)
{
    const QString name = QFileInfo(sourcePath).fileName();
    if (!isPartName(name))
        return {};
    return text("IDS_106", language).arg(partFileName(name, 1));
}

QString splitFinishedText(qint64 parts, qint64 partSize, qint64 totalSize, const QString& folder,
                          Language language)
{
    if (parts <= 0)
        return text("IDS_109", language);
    const QString where = QDir::toNativeSeparators(folder);
    const qint64 size = parts == 1 ? totalSize : partSize;
    const qint64 last = totalSize - (parts - 1) * size;
    const QString count = partCountText(parts, language);
    if (last == size)
        return text("IDS_107", language).arg(count, sizeText(size, language), where);
    return text("IDS_108", language).arg(count, sizeText(size, language), sizeText(last, language), where);
}

QString joinFinishedText(const QString& resultPath, qint64 size, Language language)
{
    const QFileInfo result(resultPath);
    return text("IDS_110", language)
        .arg(result.fileName(), sizeText(size, language), QDir::toNativeSeparators(result.absolutePath()));
}

namespace {
bool isPreset(int index)
{
    return index >= 0 && index < int(std::size(PartPresets));
}
}

QString partSizeLine(const PartSizeReading& reading, int presetIndex, Language language)
{
    const QString line = partSizeLine(reading, language);
    if (!isPreset(presetIndex))
        return line;
    return text("IDS_230", language).arg(line, text(PartPresets[presetIndex].key, language));
}

QString presetReason(int presetIndex, Language language)
{
    if (!isPreset(presetIndex) || PartPresets[presetIndex].megabytes != MailPartMegabytes)
        return {};
    return text("IDS_231", language)
        .arg(figureNumber(MailPartMegabytes, language) + QStringLiteral(" MB"),
             readableSize(mailMessageSize(MailPartSize), language), byteCountText(MailMessageLimit, language),
             readableSize(MailMessageLimit, language));
}

QString unitNote(Language language)
{
    return text("IDS_232", language).arg(figureNumber(UnitFactor[1], language), figureNumber(UnitFactor[2], language));
}
