/*
 * Checks the arithmetic between the part size field and the number of parts, without touching a
 * file. Text and unit index become a byte size or a reason for refusal, a refusal falls back to
 * the whole file, and size and total give the part count. The proposal test chains these steps,
 * feeding the proposed number back in as field text. Equal parts, digit grouping and percentages
 * are checked on their own. Many rows sit on both sides of a limit, above all the largest qint64.
 */
#include "PartSizing.h"

#include <QLocale>
#include <QTest>

// Qt Test runs a slot once for each row of the slot with the same name plus _data. A streamed
// value must have exactly its column's type, which is why the numbers are wrapped in qint64(); a
// bare literal is an int and would not match.
class TestSizing : public QObject {
    Q_OBJECT
private slots:
    // What the field reads as, before and after the unit's factor.
    void fieldReading_data()
    {
        QTest::addColumn<QString>("text");
        // Unit index: 0 is bytes, 1 is kB of 1024 bytes, 2 is MB of 1048576 bytes.
        QTest::addColumn<int>("unit");
        QTest::addColumn<FieldReason>("reason");
        QTest::addColumn<qint64>("bytes");
        const auto number = FieldReason::Number;
        const qint64 largest = std::numeric_limits<qint64>::max();
        QTest::newRow("decimal") << "1024" << 0 << number << qint64(1024);
        QTest::newRow("3 000 000 000, over 32 bits") << "3000000000" << 0 << number << qint64(3000000000);
        QTest::newRow("4 294 967 295, FAT32's limit") << "4294967295" << 0 << number << qint64(4294967295);
        QTest::newRow("grouped with points") << "3.000.000.000" << 0 << number << qint64(3000000000);
        // Points and commas are dropped wherever they stand and never read as a decimal mark, so
        // "1,5" becomes 15 before the factor is applied.
        QTest::newRow("1,5 MB reads 15 MB") << "1,5" << 2 << number << qint64(15) * 1048576;
        QTest::newRow("blanks around") << "  12  " << 0 << number << qint64(12);
        QTest::newRow("tab and no-break space around") << QString("\t12\u00a0") << 0 << number << qint64(12);
        QTest::newRow("plus") << "+7" << 0 << number << qint64(7);
        // The prefixes $, x and 0x all mean hexadecimal, and the unit still applies: $10 is 16,
        // times 1024 is 16384.
        QTest::newRow("$ hex in kB") << "$10" << 1 << number << qint64(16384);
        QTest::newRow("0x hex") << "0x1F" << 0 << number << qint64(31);
        QTest::newRow("X hex upper") << "XfF" << 0 << number << qint64(255);
        // Bit 31 is set here; going through a signed 32-bit value would turn this negative.
        QTest::newRow("x80000000 is 2 GiB") << "x80000000" << 0 << number << qint64(2147483648LL);
        QTest::newRow("largest decimal") << "9223372036854775807" << 0 << number << largest;
        QTest::newRow("largest hex") << "x7FFFFFFFFFFFFFFF" << 0 << number << largest;
        // 8796093022207 is 2^43 - 1. Shifted by 20 bits it gives 2^63 - 2^20, the last whole MB
        // that fits in qint64.
        QTest::newRow("largest in MB") << "8796093022207" << 2 << number << (qint64(8796093022207) << 20);
        QTest::newRow("2048 MB is 2 GiB") << "2048" << 2 << number << qint64(2147483648LL);

        // From here on the field gives no usable size. The byte value is then 0, and the reason
        // alone tells the cases apart.
        QTest::newRow("empty") << "" << 0 << FieldReason::Empty << qint64(0);
        QTest::newRow("blanks only") << "   " << 2 << FieldReason::Empty << qint64(0);
        QTest::newRow("letters") << "abc" << 0 << FieldReason::NotANumber << qint64(0);
        QTest::newRow("trailing letter") << "12a" << 0 << FieldReason::NotANumber << qint64(0);
        QTest::newRow("blank inside") << "3 000" << 0 << FieldReason::NotANumber << qint64(0);
        QTest::newRow("blank after sign") << "- 5" << 0 << FieldReason::NotANumber << qint64(0);
        QTest::newRow("sign only") << "-" << 0 << FieldReason::NotANumber << qint64(0);
        QTest::newRow("prefix only") << "0x" << 0 << FieldReason::NotANumber << qint64(0);
        QTest::newRow("separators only") << ".," << 0 << FieldReason::NotANumber << qint64(0);
        QTest::newRow("hex digit in decimal") << "1f" << 0 << FieldReason::NotANumber << qint64(0);
        QTest::newRow("non-ASCII digit") << QString("\u0663") << 0 << FieldReason::NotANumber << qint64(0);
        // The whole text is judged before its size: a stray letter wins over the overflow, so the
        // reason is NotANumber and not TooLarge.
        QTest::newRow("letter after a huge number") << "99999999999999999999a" << 0 << FieldReason::NotANumber
                                                    << qint64(0);
        QTest::newRow("zero") << "0" << 2 << FieldReason::Zero << qint64(0);
        QTest::newRow("zeros") << "000" << 0 << FieldReason::Zero << qint64(0);
        QTest::newRow("hex zero") << "$0" << 0 << FieldReason::Zero << qint64(0);
        // Zero is decided by value, so the sign does not make this Negative.
        QTest::newRow("minus zero") << "-0" << 0 << FieldReason::Zero << qint64(0);
        QTest::newRow("negative") << "-5" << 0 << FieldReason::Negative << qint64(0);
        // The sign wins over the magnitude: too many digits after a minus still read as Negative.
        QTest::newRow("huge negative") << "-99999999999999999999" << 0 << FieldReason::Negative << qint64(0);
        QTest::newRow("one past the largest") << "9223372036854775808" << 0 << FieldReason::TooLarge << qint64(0);
        QTest::newRow("hex past the largest") << "x8000000000000000" << 0 << FieldReason::TooLarge << qint64(0);
        // This is 2^64, which would wrap to 0 in 64 bits and pass for Zero if the overflow went
        // unnoticed.
        QTest::newRow("seventeen hex digits") << "x10000000000000000" << 0 << FieldReason::TooLarge << qint64(0);
        // 2^43 times 2^20 is 2^63, one more than qint64 holds. The number itself fits, so the
        // overflow shows only when the factor is applied.
        QTest::newRow("2^43 MB overflows") << "8796093022208" << 2 << FieldReason::TooLarge << qint64(0);
        QTest::newRow("huge kB") << "99999999999999999999" << 1 << FieldReason::TooLarge << qint64(0);
    }
    void fieldReading()
    {
        QFETCH(QString, text);
        QFETCH(int, unit);
        QFETCH(FieldReason, reason);
        QFETCH(qint64, bytes);
        const PartSizeReading reading = readPartSize(text, unit);
        QCOMPARE(reading.reason, reason);
        QCOMPARE(reading.bytes, bytes);
        // Number is the one reason that yields a size of its own; with each other reason the whole
        // file goes into one part.
        QCOMPARE(reading.wholeFile(), reason != FieldReason::Number);
    }

    // What a split uses: the reading, or the whole file in one part.
    void partSizeFromField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("unit");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("1.024 bytes") << "1.024" << 0 << qint64(5000) << qint64(1024);
        QTest::newRow("1 MB") << "1" << 2 << qint64(2500000) << qint64(1048576);
        QTest::newRow("500 kB") << "500" << 1 << qint64(2500000) << qint64(512000);
        QTest::newRow("3 000 000 000 bytes of 20 GiB") << "3000000000" << 0 << (qint64(20) << 30)
                                                       << qint64(3000000000);
        // The size is not cut down to the total: 100 MB stays 104857600 for a file of 700 bytes.
        QTest::newRow("larger than the file") << "100" << 2 << qint64(700) << qint64(100) * 1048576;
        QTest::newRow("0: whole file") << "0" << 2 << qint64(2500000) << qint64(2500000);
        // The fallback is already in bytes. Multiplying it by the MB factor as well would give a
        // size far beyond the file.
        QTest::newRow("empty: whole file, not times the unit") << "" << 2 << qint64(2500000) << qint64(2500000);
        QTest::newRow("negative: whole file") << "-5" << 0 << qint64(700) << qint64(700);
        QTest::newRow("too large: whole file") << "8796093022208" << 2 << qint64(700) << qint64(700);
        QTest::newRow("nothing analysed, field 0") << "0" << 1 << qint64(0) << qint64(0);
        // An index outside 0 to 2 does not fail; 7 counts as MB, so 1 becomes 1048576.
        QTest::newRow("unit out of range reads as MB") << "1" << 7 << qint64(5) << qint64(1048576);
    }
    void partSizeFromField()
    {
        QFETCH(QString, text);
        QFETCH(int, unit);
        QFETCH(qint64, total);
        QFETCH(qint64, expected);
        QCOMPARE(maxPartSizeFor(text, unit, total), expected);
    }

    // The analysis: unit, proposal, and the count the proposal gives.
    void analysis_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("unit");
        // The proposal is the total divided by the unit, rounded down, plus one: 2500000 bytes
        // hold 2 whole MB, so 3 is proposed.
        QTest::addColumn<qint64>("proposal");
        QTest::newRow("0") << qint64(0) << 0 << qint64(1);
        QTest::newRow("1") << qint64(1) << 0 << qint64(2);
        // A larger unit starts only above its limit: 1024 is still shown in bytes, 1025 in kB.
        QTest::newRow("1024 stays Bytes") << qint64(1024) << 0 << qint64(1025);
        QTest::newRow("1025 is kB") << qint64(1025) << 1 << qint64(2);
        QTest::newRow("1048576 stays kB") << qint64(1048576) << 1 << qint64(1025);
        QTest::newRow("2097152 is MB") << qint64(2097152) << 2 << qint64(3);
        QTest::newRow("2500000") << qint64(2500000) << 2 << qint64(3);
        QTest::newRow("5 GiB") << qint64(5) * 1073741824 << 2 << qint64(5121);
    }
    void analysis()
    {
        QFETCH(qint64, total);
        QFETCH(int, unit);
        QFETCH(qint64, proposal);
        QCOMPARE(unitIndexFor(total), unit);
        QCOMPARE(proposedSize(total, unit), proposal);
        // The proposal takes the same way as typed text, so the field's reading and the unit's
        // factor are covered too.
        const qint64 size = maxPartSizeFor(QString::number(proposal), unit, total);
        // The plus one makes the proposed size larger than the total, so a file fits in one part:
        // 3 MB is 3145728 bytes for 2500000. An empty source has no parts at all.
        QCOMPARE(partCountFor(total, size), total == 0 ? 0 : 1);
    }

    // The count is the total divided by the part size, rounded up, so a remainder gets a part of
    // its own.
    void partCount_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("count");
        QTest::newRow("1 MB parts") << qint64(2500000) << qint64(1048576) << qint64(3);
        QTest::newRow("500 kB parts") << qint64(2500000) << qint64(512000) << qint64(5);
        QTest::newRow("exact multiple") << qint64(3072) << qint64(1024) << qint64(3);
        QTest::newRow("one over") << qint64(3073) << qint64(1024) << qint64(4);
        QTest::newRow("empty source") << qint64(0) << qint64(1) << qint64(0);
        // With a size of 0 there is nothing to divide by; the count must come out as 0 without a
        // division.
        QTest::newRow("nothing at all") << qint64(0) << qint64(0) << qint64(0);
        QTest::newRow("5 GiB in 1 MB") << qint64(5) * 1073741824 << qint64(1048576) << qint64(5120);
        QTest::newRow("5 GB in 3 000 000 000") << qint64(5000000000) << qint64(3000000000) << qint64(2);
        // The count is 3221225472, too large for a 32-bit int, hence the qint64 column.
        QTest::newRow("3 GiB in 1 byte") << qint64(3) * 1073741824 << qint64(1) << qint64(3) * 1073741824;
    }
    void partCount()
    {
        QFETCH(qint64, total);
        QFETCH(qint64, size);
        QFETCH(qint64, count);
        QCOMPARE(partCountFor(total, size), count);
    }

    // "Into N equal parts": the size is rounded up, and the count it gives
    // can be fewer than asked for.
    void equalParts_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("wanted");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("count");
        // 9 / 4 rounded up is 3, and three parts of 3 bytes already use up the file, so no fourth
        // part is left.
        QTest::newRow("9 into 4 gives 3") << qint64(9) << qint64(4) << qint64(3) << qint64(3);
        // The same size of 3 does give four parts here: 3, 3, 3 and 1.
        QTest::newRow("10 into 4") << qint64(10) << qint64(4) << qint64(3) << qint64(4);
        QTest::newRow("8 into 4") << qint64(8) << qint64(4) << qint64(2) << qint64(4);
        QTest::newRow("into 1") << qint64(9) << qint64(1) << qint64(9) << qint64(1);
        QTest::newRow("more parts than bytes") << qint64(3) << qint64(10) << qint64(1) << qint64(3);
        QTest::newRow("10001 into 10000") << qint64(10001) << qint64(10000) << qint64(2) << qint64(5001);
        // Rounding up by first adding wanted - 1 would overflow at this total. The right size is
        // 2^62, and the second part is one byte shorter.
        QTest::newRow("largest into 2") << std::numeric_limits<qint64>::max() << qint64(2)
                                        << (qint64(1) << 62) << qint64(2);
        QTest::newRow("empty file") << qint64(0) << qint64(4) << qint64(0) << qint64(0);
        // A count below 1 is answered with size 0 and count 0, so it never becomes a divisor.
        QTest::newRow("into 0") << qint64(9) << qint64(0) << qint64(0) << qint64(0);
        QTest::newRow("into -1") << qint64(9) << qint64(-1) << qint64(0) << qint64(0);
    }
    void equalParts()
    {
        QFETCH(qint64, total);
        QFETCH(qint64, wanted);
        QFETCH(qint64, size);
        QFETCH(qint64, count);
        const EqualParts parts = equalPartsFor(total, wanted);
        QCOMPARE(parts.partSize, size);
        QCOMPARE(parts.count, count);
    }

    // The separator comes from the locale passed in, not from the system's, so the rows do not
    // depend on the machine's settings.
    void groupedByLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("de_DE") << "de_DE" << "2.500.000";
        QTest::newRow("en_US") << "en_US" << "2,500,000";
        // QLocale leaves group separators out for the C locale by default, yet the number is
        // expected grouped here too.
        QTest::newRow("C") << "C" << "2,500,000";
        // French groups with U+202F, a narrow no-break space, written as an escape because it
        // looks like a plain blank.
        QTest::newRow("fr_FR") << "fr_FR" << QString("2\u202f500\u202f000");
    }
    void groupedByLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        QCOMPARE(groupedNumber(2500000, QLocale(locale)), expected);
    }

    // The percentage stays within 0 to 100, even when more is done than the total says or the
    // total is 0.
    void percentages()
    {
        QCOMPARE(wholePercent(0, 100), 0);
        QCOMPARE(wholePercent(99, 100), 99);
        QCOMPARE(wholePercent(150, 100), 100);
        QCOMPARE(wholePercent(1, 0), 0);
        const qint64 huge = std::numeric_limits<qint64>::max();
        // Half of the largest value times 100 does not fit in qint64. As huge is odd, huge / 2 is
        // rounded down and the exact share lies just under 50 %; the expected result is still 50,
        // not 49.
        QCOMPARE(wholePercent(huge / 2, huge), 50);
    }
};

// Only a QCoreApplication is created, so the test runs without a display.
QTEST_GUILESS_MAIN(TestSizing)
#include "tst_sizing.moc"
