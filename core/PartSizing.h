#pragma once

#include <QtGlobal>
#include <optional>

class QLocale;
class QString;

// Byte factors of the unit list "Bytes", "kB", "MB" (binary units).
inline constexpr qint64 UnitFactor[3] = {1, 1024, 1048576};

// More parts than this cannot be numbered with four digits, and the join
// only finds four-digit parts.
inline constexpr qint64 MaxPartCount = 9999;

// Unit index the analysis picks for a source: MB above 1 MiB, kB above
// 1 KiB, else Bytes. 1024 bytes stay in Bytes, 1048576 bytes stay in kB.
int unitIndexFor(qint64 totalSize);

// Proposed field value: floor(size / factor) + 1, always one part.
qint64 proposedSize(qint64 totalSize, int unitIndex);

// The number grouped by threes with the locale's thousands separator.
QString groupedNumber(qint64 value, const QLocale& locale);

// Reads a signed 32-bit integer the way the size field always has: leading
// blanks, an optional sign, then decimal digits or up to eight hex digits
// after "$", "x" or "0x" (80000000 and up count as negative). Anything else,
// trailing blanks included, is not a number.
std::optional<qint32> parseFieldInteger(const QString& text);

// The part size in bytes for the size field's text and the chosen unit.
// "." and "," are dropped first, so 1.024 and 1,024 both read 1024. A field
// that cannot be read, or a negative number, falls back to totalSize; a
// part size of 0 means the whole file in one part.
qint64 maxPartSizeFor(const QString& fieldText, int unitIndex, qint64 totalSize);

// Ceiling of totalSize / maxPartSize; 0 when there is nothing to cut.
qint64 partCountFor(qint64 totalSize, qint64 maxPartSize);

// Whole percentage of done out of total, 0..100, never overflowing.
int wholePercent(qint64 done, qint64 total);
