#include "PartSizing.h"

#include <QLocale>
#include <QTest>

class TestSizing : public QObject {
    Q_OBJECT
private slots:
    void fieldParse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::newRow("decimal") << "1024" << true << 1024;
        QTest::newRow("$ hex") << "$10" << true << 16;
        QTest::newRow("0x hex") << "0x1F" << true << 31;
        QTest::newRow("X hex upper") << "XfF" << true << 255;
        QTest::newRow("x80000000 is negative") << "x80000000" << true << int(0x80000000u);
        QTest::newRow("nine hex digits") << "x100000000" << false << 0;
        QTest::newRow("negative") << "-5" << true << -5;
        QTest::newRow("plus") << "+7" << true << 7;
        QTest::newRow("leading blank") << " 12" << true << 12;
        QTest::newRow("trailing blank") << "12 " << false << 0;
        QTest::newRow("blank after sign") << "- 5" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("sign only") << "-" << false << 0;
        QTest::newRow("prefix only") << "0x" << false << 0;
        QTest::newRow("largest") << "2147483647" << true << 2147483647;
        QTest::newRow("too large") << "2147483648" << false << 0;
        QTest::newRow("smallest") << "-2147483648" << true << int(-2147483647 - 1);
        QTest::newRow("letters") << "12a" << false << 0;
    }
    void fieldParse()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        const std::optional<qint32> parsed = parseFieldInteger(text);
        QCOMPARE(parsed.has_value(), valid);
        if (valid)
            QCOMPARE(*parsed, value);
    }

    // Separators are dropped before the parse; unreadable or negative
    // numbers fall back to the source size, 0 means one part.
    void partSizeFromField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("unit");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("1.024 bytes") << "1.024" << 0 << qint64(5000) << qint64(1024);
        QTest::newRow("1,024 bytes") << "1,024" << 0 << qint64(5000) << qint64(1024);
        QTest::newRow("1.5 reads 15") << "1.5" << 0 << qint64(5000) << qint64(15);
        QTest::newRow("$10 kB") << "$10" << 1 << qint64(5000) << qint64(16384);
        QTest::newRow("1 MB") << "1" << 2 << qint64(2500000) << qint64(1048576);
        QTest::newRow("500 kB") << "500" << 1 << qint64(2500000) << qint64(512000);
        QTest::newRow("0 falls back") << "0" << 2 << qint64(2500000) << qint64(2500000);
        QTest::newRow("empty falls back times unit") << "" << 0 << qint64(2500000) << qint64(2500000);
        QTest::newRow("negative falls back") << "-5" << 0 << qint64(700) << qint64(700);
        QTest::newRow("x80000000 falls back") << "x80000000" << 0 << qint64(700) << qint64(700);
        QTest::newRow("2048 MB is 2 GiB in 64 bits") << "2048" << 2 << qint64(5) << qint64(2147483648LL);
        QTest::newRow("nothing analysed, field 0") << "0" << 1 << qint64(0) << qint64(0);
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
        QTest::addColumn<qint64>("proposal");
        QTest::newRow("0") << qint64(0) << 0 << qint64(1);
        QTest::newRow("1") << qint64(1) << 0 << qint64(2);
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
        const qint64 size = maxPartSizeFor(QString::number(proposal), unit, total);
        QCOMPARE(partCountFor(total, size), total == 0 ? 0 : 1);
    }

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
        QTest::newRow("nothing at all") << qint64(0) << qint64(0) << qint64(0);
        QTest::newRow("5 GiB in 1 MB") << qint64(5) * 1073741824 << qint64(1048576) << qint64(5120);
        QTest::newRow("3 GiB in 1 byte") << qint64(3) * 1073741824 << qint64(1) << qint64(3) * 1073741824;
    }
    void partCount()
    {
        QFETCH(qint64, total);
        QFETCH(qint64, size);
        QFETCH(qint64, count);
        QCOMPARE(partCountFor(total, size), count);
    }

    void groupedByLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("de_DE") << "de_DE" << "2.500.000";
        QTest::newRow("en_US") << "en_US" << "2,500,000";
        QTest::newRow("C") << "C" << "2,500,000";
        QTest::newRow("fr_FR") << "fr_FR" << QString("2\u202f500\u202f000");
    }
    void groupedByLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        QCOMPARE(groupedNumber(2500000, QLocale(locale)), expected);
    }

    void percentages()
    {
        QCOMPARE(wholePercent(0, 100), 0);
        QCOMPARE(wholePercent(99, 100), 99);
        QCOMPARE(wholePercent(150, 100), 100);
        QCOMPARE(wholePercent(1, 0), 0);
        const qint64 huge = std::numeric_limits<qint64>::max();
        QCOMPARE(wholePercent(huge / 2, huge), 50);
    }
};

QTEST_GUILESS_MAIN(TestSizing)
#include "tst_sizing.moc"
