/*
 * Does the arithmetic of cutting a file: it reads a typed part size into bytes, proposes one, and
 * works out part counts and percentages. readPartSize leaves digits and overflow to readDigits,
 * then settles the reason in a fixed order; maxPartSizeFor turns any reason but Number into the
 * whole file's size. equalPartsFor derives its size first and asks partCountFor what that size
 * really gives.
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
    // The 1 is added to exact multiples too: 2048 bytes in kB propose 3. unitIndex must be 0 to 2,
    // as it is not bounded here.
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

constexpr qint64 Largest = std::numeric_limits<qint64>::max();

// Accumulates digits of the given base into a magnitude; false when one is
// not such a digit, or when the magnitude leaves the 64-bit range.
bool readDigits(QStringView digits, int base, quint64& magnitude, bool& tooLarge)
{
    magnitude = 0;
    tooLarge = false;
    for (QChar c : digits) {
        const int d = hexDigit(c);
        if (d < 0 || d >= base)
            return false;
        // Tested before multiplying, so nothing wraps: after 922337203685477580 a 7 still fits, an
        // 8 does not.
        if (magnitude > (quint64(Largest) - quint64(d)) / quint64(base))
            tooLarge = true; // keep reading: a later letter still makes it not a number
        else
            magnitude = magnitude * quint64(base) + quint64(d);
    }
    return true;
}
}

PartSizeReading readPartSize(const QString& fieldText, int unitIndex)
{
    if (QStringView(fieldText).trimmed().isEmpty())
        return {FieldReason::Empty, 0};
    QString text = fieldText;
    text.remove(u'.').remove(u',');
    const QStringView number = QStringView(text).trimmed();
    if (number.isEmpty()) // only separators
        return {FieldReason::NotANumber, 0};

    qsizetype i = 0;
    bool negative = false;
    if (number[i] == u'+' || number[i] == u'-') {
        negative = number[i] == u'-';
        ++i;
    }
    int base = 10;
    if (number.mid(i).startsWith(u'$') || number.mid(i).startsWith(u'x', Qt::CaseInsensitive)) {
        base = 16;
        ++i;
    } else if (number.mid(i).startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        i += 2;
    }
    const QStringView digits = number.mid(i);
    quint64 magnitude = 0;
    bool tooLarge = false;
    if (digits.isEmpty() || !readDigits(digits, base, magnitude, tooLarge))
        return {FieldReason::NotANumber, 0};
    // Zero goes before the sign, and the sign before the range: -0 is Zero, and a negative number
    // of any length is Negative.
    if (!tooLarge && magnitude == 0)
        return {FieldReason::Zero, 0};
    if (negative)
        return {FieldReason::Negative, 0};
    const qint64 factor = UnitFactor[qBound(0, unitIndex, 2)];
    // Dividing the limit avoids the product: in kB, 9007199254740991 is the largest magnitude that
    // passes.
    if (tooLarge || magnitude > quint64(Largest / factor))
        return {FieldReason::TooLarge, 0};
    return {FieldReason::Number, qint64(magnitude) * factor};
}

qint64 maxPartSizeFor(const QString& fieldText, int unitIndex, qint64 totalSize)
{
    return readPartSize(fieldText, unitIndex).partSizeFor(totalSize);
}

EqualParts equalPartsFor(qint64 totalSize, qint64 wanted)
{
    if (totalSize <= 0 || wanted <= 0)
        return {};
    // The remainder rounds up without a sum that could overflow: 10 bytes into 6 give size 2,
    // hence 5 parts.
    const qint64 size = totalSize / wanted + (totalSize % wanted != 0 ? 1 : 0);
    return {size, partCountFor(totalSize, size)};
}

qint64 partCountFor(qint64 totalSize, qint64 maxPartSize)
{
    if (totalSize <= 0 || maxPartSize <= 0)
        return 0;
    return totalSize / maxPartSize + (totalSize % maxPartSize != 0 ? 1 : 0);
}

int wholePercent(qint64 done, qint64 total)
{
    if (total <= 0 || done <= 0)
        return 0;
    if (done >= total)
        return 100;
    // Above this limit done * 100 could overflow, so total is divided first.
    if (total <= std::numeric_limits<qint64>::max() / 100)
        return int(done * 100 / total);
    return int(qMin<qint64>(100, done / (total / 100)));
}
