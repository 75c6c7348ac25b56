/*
 * Turns part counts, sizes and field readings into finished texts. Numbers are grouped by
 * figureNumber or scaled by readableSize, and both take their locale from figureLocale, so the
 * chosen language decides the grouping and not the system. Counts gain a singular or plural word,
 * larger sizes gain the 1024-based figure, and the longer texts insert these pieces into catalogue
 * sentences. The functions keep no state of their own.
 */
#include "FigureTexts.h"

#include "PartPresets.h"
#include "PartSet.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace {
QString text(Text key, Language language)
{
    return GetTextOrDefault(key, language);
}

// The count and the word that follows it; the keys hold their leading blank.
QString counted(qint64 count, Text singular, Text plural, Language language)
{
    // Exactly 1 takes the singular, so 0 reads as a plural.
    return figureNumber(count, language) + text(count == 1 ? singular : plural, language);
}

Text reasonText(FieldReason reason)
{
    switch (reason) {
    case FieldReason::Empty:
        return Text::FieldEmpty;
    case FieldReason::Zero:
        return Text::FieldZero;
    case FieldReason::Negative:
        return Text::FieldNegative;
    case FieldReason::TooLarge:
        return Text::FieldTooLarge;
    case FieldReason::NotANumber:
    case FieldReason::Number:
        break;
    }
    return Text::FieldNotANumber;
}

bool isPartName(const QString& fileName)
{
    if (!looksLikePartName(fileName))
        return false;
    // Starts four characters from the end, so it relies on looksLikePartName having turned away
    // shorter names. The comparison admits the digits 0 to 9 alone, not the digits of other
    // scripts.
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
    // Gets the number back in the chosen unit. The index is held to 0..2 so that it cannot leave
    // UnitFactor.
    const qint64 number = reading.bytes / UnitFactor[qBound(0, unitIndex, 2)];
    const QString typed = fieldText.trimmed();
    // Regroups only text that is exactly this number as German or English writes it. "4.095" read
    // as 4095 becomes "4,095" in English, while anything typed in another form matches neither
    // spelling and is kept.
    if (typed != figureNumber(number, Language::German) && typed != figureNumber(number, Language::English))
        return fieldText;
    return figureNumber(number, language);
}

QString sizeText(qint64 bytes, Language language)
{
    const QString count = byteCountText(bytes, language);
    // Below 1 KiB the readable size would only repeat the byte count.
    if (bytes < 1024)
        return count;
    return count + QStringLiteral(" (") + readableSize(bytes, language) + u')';
}

QString fileCountText(qint64 count, Language language)
{
    return counted(count, Text::FileSuffix, Text::FilesSuffix, language);
}

QString partCountText(qint64 count, Language language)
{
    return counted(count, Text::PartSuffix, Text::PartsSuffix, language);
}

QString byteCountText(qint64 bytes, Language language)
{
    return figureNumber(bytes, language) + u' ' + text(bytes == 1 ? Text::ByteWord : Text::BytesWord, language);
}

QString partSizeLine(const PartSizeReading& reading, Language language)
{
    if (!reading.wholeFile())
        return text(Text::PartSizeIs, language).arg(sizeText(reading.bytes, language));
    return text(Text::WholeFileInOnePart, language).arg(text(reasonText(reading.reason), language));
}

QString setSurveyText(qint64 count, qint64 totalSize, Language language)
{
    return counted(count, Text::FileSeparator, Text::FilesSeparator, language) + sizeText(totalSize, language);
}

QString equalPartsText(const EqualParts& parts, qint64 wanted, Language language)
{
    const QString size = sizeText(parts.partSize, language);
    const QString count = partCountText(parts.count, language);
    if (parts.count == wanted)
        return text(Text::EqualPartsGive, language).arg(size, count);
    return text(Text::EqualPartsGiveFewer, language).arg(size, count, figureNumber(wanted, language));
}

QString partSourceHint(const QString& sourcePath, Language language)
{
    const QString name = QFileInfo(sourcePath).fileName();
    if (!isPartName(name))
        return {};
    return text(Text::SourceIsAPart, language).arg(partFileName(name, 1));
}

QString splitFinishedText(qint64 parts, qint64 partSize, qint64 totalSize, const QString& folder,
                          Language language)
{
    if (parts <= 0)
        return text(Text::EmptyFileNoPart, language);
    const QString where = QDir::toNativeSeparators(folder);
    // A single part holds the whole file, however large the part size was, so its size is the
    // total and the last-part sentence is not used. With 3 parts of 4,000 for 10,000 bytes, last
    // is 10,000 - 2 * 4,000 = 2,000 and is named separately.
    const qint64 size = parts == 1 ? totalSize : partSize;
    const qint64 last = totalSize - (parts - 1) * size;
    const QString count = partCountText(parts, language);
    if (last == size)
        return text(Text::PartsWrittenTo, language).arg(count, sizeText(size, language), where);
    return text(Text::PartsWithLastWrittenTo, language).arg(count, sizeText(size, language), sizeText(last, language), where);
}

QString joinFinishedText(const QString& resultPath, qint64 size, Language language)
{
    const QFileInfo result(resultPath);
    // All three values go in with one arg() call, so a file name that contains "%2" is not filled
    // in itself.
    return text(Text::ResultWrittenTo, language)
        .arg(result.fileName(), sizeText(size, language), QDir::toNativeSeparators(result.absolutePath()));
}

namespace {
bool isPreset(int index)
{
    // Keeps -1, which stands for no preset, and any index past the end away from the array.
    return index >= 0 && index < int(std::size(PartPresets));
}
}

QString partSizeLine(const PartSizeReading& reading, int presetIndex, Language language)
{
    const QString line = partSizeLine(reading, language);
    if (!isPreset(presetIndex))
        return line;
    return text(Text::PartSizeWithPreset, language).arg(line, text(PartPresets[presetIndex].text, language));
}

QString presetReason(int presetIndex, Language language)
{
    // The e-mail preset is known by its megabytes, not by its place, so the presets can be
    // reordered without a change here.
    if (!isPreset(presetIndex) || PartPresets[presetIndex].megabytes != MailPartMegabytes)
        return {};
    return text(Text::MailPresetReason, language)
        .arg(figureNumber(MailPartMegabytes, language) + QStringLiteral(" MB"),
             readableSize(mailMessageSize(MailPartSize), language), byteCountText(MailMessageLimit, language),
             readableSize(MailMessageLimit, language));
}

QString unitNote(Language language)
{
    return text(Text::UnitNote, language).arg(figureNumber(UnitFactor[1], language), figureNumber(UnitFactor[2], language));
}
