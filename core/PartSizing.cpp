/*
 * Turns a file size and the text of the size field into a part size, a part count and a progress
 * percentage. unitIndexFor picks the unit that proposedSize works in; maxPartSizeFor reads the
 * field back through parseFieldInteger, and its result feeds partCountFor. The functions keep no
 * state, and unitIndex must be 0 to 2 because it indexes UnitFactor unchecked.
 */
#include "PartSizing.h"

#include <QLocale>
#include <QString>
#include <limits>

int unitIndexFor(qint64 totalSize)
{
    if (totalSize > UnitFactor[2])
        return 2;
    if (totalSize > UnitFactor[1])
        return 1;
    return 0;
}

qint64 proposedSize(qint64 totalSize, int unitIndex)
{
    // The extra unit covers the remainder lost in the division: 1500 bytes in kB give 1 + 1 = 2,
    // and 2048 bytes hold them in one part.
    return totalSize / UnitFactor[unitIndex] + 1;
}

QString groupedNumber(qint64 value, const QLocale& locale)
{
    QLocale grouped = locale;
    grouped.setNumberOptions(grouped.numberOptions() & ~QLocale::OmitGroupSeparator);
    return grouped.toString(value);
}

namespace {
int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - '0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - 'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - 'A' + 10;
    return -1;
}
}

std::optional<qint32> parseFieldInteger(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }

    bool hex = false;
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    if (i >= n)
        return std::nullopt;

    if (hex) {
        // Eight digits fill 32 bits exactly; leading zeros count towards the limit.
        if (n - i > 8)
            return std::nullopt;
        quint32 value = 0;
        for (; i < n; ++i) {
            const int d = hexDigit(text[i]);
            if (d < 0)
                return std::nullopt;
            value = value * 16 + quint32(d);
        }
        const qint32 asSigned = qint32(value);
        // Negating as unsigned avoids signed overflow for 80000000; "-$1" gives -1.
        return negative ? qint32(0u - quint32(asSigned)) : asSigned;
    }

    qint64 value = 0;
    for (; i < n; ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
        value = value * 10 + (text[i].unicode() - '0');
        // One above the maximum passes here so that "-2147483648" can be read; the positive form
        // is refused below. Checking after each digit also keeps value from overflowing.
        if (value > qint64(std::numeric_limits<qint32>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

qint64 maxPartSizeFor(const QString& fieldText, int unitIndex, qint64 totalSize)
{
    QString digits = fieldText;
    digits.remove(u'.').remove(u',');
    const std::optional<qint32> parsed = parseFieldInteger(digits);
    const qint64 n = (parsed && *parsed >= 0) ? *parsed : totalSize;
    const qint64 factor = UnitFactor[unitIndex];
    // Dividing first avoids overflow. A parsed number always fits, but the totalSize fallback is
    // multiplied too and reaches the limit in MB from 8 TiB on.
    const qint64 size = n > std::numeric_limits<qint64>::max() / factor
                            ? std::numeric_limits<qint64>::max()
                            : n * factor;
    return size == 0 ? totalSize : size;
}

qint64 partCountFor(qint64 totalSize, qint64 maxPartSize)
{
    if (totalSize <= 0 || maxPartSize <= 0)
        return 0;
    // Adding the remainder separately, 2500 / 1000 = 2 + 1, cannot overflow even with the largest
    // part size.
    return totalSize / maxPartSize + (totalSize % maxPartSize != 0 ? 1 : 0);
}

int wholePercent(qint64 done, qint64 total)
{
    if (total <= 0 || done <= 0)
        return 0;
    if (done >= total)
        return 100;
    if (total <= std::numeric_limits<qint64>::max() / 100)
        return int(done * 100 / total);
    // total / 100 is rounded down, so the quotient can pass 100 near the end and needs the cap.
    return int(qMin<qint64>(100, done / (total / 100)));
}
