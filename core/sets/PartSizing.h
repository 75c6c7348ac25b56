#pragma once

#include <QtGlobal>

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

// What the size field's text was read as. Every reason but Number puts the
// whole file into one part.
enum class FieldReason { Number, Empty, NotANumber, Zero, Negative, TooLarge };

struct PartSizeReading {
    FieldReason reason = FieldReason::Empty;
    qint64 bytes = 0; // the part size in bytes; set for Number only

    bool wholeFile() const { return reason != FieldReason::Number; }
    // The part size a split of totalSize bytes uses.
    qint64 partSizeFor(qint64 totalSize) const { return wholeFile() ? totalSize : bytes; }
};

// Reads the size field the way it has always been read, in 64 bits: "." and
// "," are dropped anywhere (1.024 and 1,024 read 1024, 1,5 reads 15), blanks
// around the number are ignored, an optional sign, then decimal digits or hex
// digits after "$", "x" or "0x". Blanks inside the number, a blank after the
// sign or any other character make it not a number. A value (before or after
// the unit's factor) beyond the 64-bit range is too large, never wrapped.
PartSizeReading readPartSize(const QString& fieldText, int unitIndex);

// The part size in bytes for the size field's text and the chosen unit, or
// totalSize when the text puts the whole file into one part (see
// readPartSize); 0 only when totalSize is 0.
qint64 maxPartSizeFor(const QString& fieldText, int unitIndex, qint64 totalSize);

// Ceiling of totalSize / maxPartSize; 0 when there is nothing to cut.
qint64 partCountFor(qint64 totalSize, qint64 maxPartSize);

// "Into N equal parts": the part size ceil(totalSize / wanted) and the count
// that size really gives, which can be fewer than wanted (9 bytes into 4:
// parts of 3 bytes, 3 of them). {0, 0} when there is nothing to cut.
struct EqualParts {
    qint64 partSize = 0;
    qint64 count = 0;
};
EqualParts equalPartsFor(qint64 totalSize, qint64 wanted);

// Whole percentage of done out of total, 0..100, never overflowing.
int wholePercent(qint64 done, qint64 total);
