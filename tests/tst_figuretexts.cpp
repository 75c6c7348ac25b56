#include "FigureTexts.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTest>

namespace {
constexpr Language de = Language::German;
constexpr Language en = Language::English;
}

// The texts computed from figures, in both languages; the number format
// follows the locale, whatever the language.
class TestFigureTexts : public QObject {
    Q_OBJECT
private slots:
    void counts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QLocale german("de_DE"), us("en_US");
        QTest::newRow("1 Datei") << fileCountText(1, de, german) << "1 Datei";
        QTest::newRow("2 Dateien") << fileCountText(2, de, german) << "2 Dateien";
        QTest::newRow("0 Dateien") << fileCountText(0, de, german) << "0 Dateien";
        QTest::newRow("1 file") << fileCountText(1, en, us) << "1 file";
        QTest::newRow("12,345 files") << fileCountText(12345, en, us) << "12,345 files";
        QTest::newRow("1 Teil") << partCountText(1, de, german) << "1 Teil";
        QTest::newRow("3 parts") << partCountText(3, en, us) << "3 parts";
        QTest::newRow("1 Byte") << byteCountText(1, de, german) << "1 Byte";
        QTest::newRow("0 bytes") << byteCountText(0, en, us) << "0 bytes";
        QTest::newRow("3.000.000.000 Bytes") << byteCountText(3000000000, de, german) << "3.000.000.000 Bytes";
        QTest::newRow("3,000,000,000 bytes") << byteCountText(3000000000, en, us) << "3,000,000,000 bytes";
        QTest::newRow("English words, German separator") << byteCountText(3000000000, en, german)
                                                         << "3.000.000.000 bytes";
    }
    void counts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    // The line beside the count says what the field was read as.
    void partSizeLine_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("unit");
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("de 3 000 000 000") << "3000000000" << 0 << de << "de_DE" << "Teilgröße: 3.000.000.000 Bytes";
        QTest::newRow("en 3 000 000 000") << "3000000000" << 0 << en << "en_US" << "Part size: 3,000,000,000 bytes";
        QTest::newRow("en 1 MB") << "1" << 2 << en << "en_US" << "Part size: 1,048,576 bytes";
        QTest::newRow("de 1,5 MB") << "1,5" << 2 << de << "de_DE" << "Teilgröße: 15.728.640 Bytes";
        QTest::newRow("en 1 byte") << "1" << 0 << en << "C" << "Part size: 1 byte";
        QTest::newRow("de abc") << "abc" << 0 << de << "de_DE" << "Ganze Datei in einem Teil: keine Zahl";
        QTest::newRow("en abc") << "abc" << 0 << en << "en_US" << "Whole file in one part: not a number";
        QTest::newRow("de empty") << "" << 2 << de << "de_DE" << "Ganze Datei in einem Teil: das Feld ist leer";
        QTest::newRow("en empty") << " " << 2 << en << "en_US" << "Whole file in one part: the field is empty";
        QTest::newRow("de 0") << "0" << 1 << de << "de_DE" << "Ganze Datei in einem Teil: 0 ist keine Teilgröße";
        QTest::newRow("en 0") << "0" << 1 << en << "en_US" << "Whole file in one part: 0 is not a part size";
        QTest::newRow("de -5") << "-5" << 0 << de << "de_DE" << "Ganze Datei in einem Teil: negative Zahl";
        QTest::newRow("en -5") << "-5" << 0 << en << "en_US" << "Whole file in one part: negative number";
        QTest::newRow("de too large") << "x8000000000000000" << 0 << de << "de_DE"
                                      << "Ganze Datei in einem Teil: Zahl zu groß";
        QTest::newRow("en too large") << "8796093022208" << 2 << en << "en_US"
                                      << "Whole file in one part: number too large";
    }
    void partSizeLine()
    {
        QFETCH(QString, field);
        QFETCH(int, unit);
        QFETCH(Language, language);
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        QCOMPARE(::partSizeLine(readPartSize(field, unit), language, QLocale(locale)), expected);
    }

    // The join page's survey: a blank before the unit, singular for one.
    void setSurvey_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("de") << qint64(3) << qint64(50000000) << de << "de_DE" << "3 Dateien. 50.000.000 Bytes";
        QTest::newRow("en") << qint64(3) << qint64(50000000) << en << "en_US" << "3 files. 50,000,000 bytes";
        QTest::newRow("de one of one byte") << qint64(1) << qint64(1) << de << "de_DE" << "1 Datei. 1 Byte";
        QTest::newRow("en one") << qint64(1) << qint64(1500) << en << "en_US" << "1 file. 1,500 bytes";
        QTest::newRow("en, German separator") << qint64(2) << qint64(2500000) << en << "de_DE"
                                              << "2 files. 2.500.000 bytes";
    }
    void setSurvey()
    {
        QFETCH(qint64, count);
        QFETCH(qint64, total);
        QFETCH(Language, language);
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        QCOMPARE(setSurveyText(count, total, language, QLocale(locale)), expected);
    }

    // "Into N equal parts" states the count it gives, not the one asked for.
    void equalParts_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("wanted");
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("de 9 into 4") << qint64(9) << qint64(4) << de << "Teilgröße 3 Bytes ergibt 3 Teile, nicht 4";
        QTest::newRow("en 9 into 4") << qint64(9) << qint64(4) << en
                                     << "A part size of 3 bytes gives 3 parts, not 4";
        QTest::newRow("de 8 into 4") << qint64(8) << qint64(4) << de << "Teilgröße 2 Bytes ergibt 4 Teile";
        QTest::newRow("en 5 GB into 2") << qint64(5000000000) << qint64(2) << en
                                        << "A part size of 2,500,000,000 bytes gives 2 parts";
        QTest::newRow("en 1 into 1") << qint64(1) << qint64(1) << en << "A part size of 1 byte gives 1 part";
    }
    void equalParts()
    {
        QFETCH(qint64, total);
        QFETCH(qint64, wanted);
        QFETCH(Language, language);
        QFETCH(QString, expected);
        QCOMPARE(equalPartsText(equalPartsFor(total, wanted), wanted, language, QLocale("en_US")), expected);
    }

    // Only NAME.dd + four digits is a part; names go in unchanged.
    void partSourceHint_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("de part") << "/home/a/x.dd0001" << de
                                 << "Die Quelle ist selbst ein Teil: Schneiden schreibt x.dd0001.dd0001";
        QTest::newRow("en later part") << "/home/a/x.bin.dd0007" << en
                                       << "The source is itself a part: cutting it writes x.bin.dd0007.dd0001";
        QTest::newRow("name with %1 and markup") << "/t/%1<b>.dd0002" << en
                                                 << "The source is itself a part: cutting it writes %1<b>.dd0002.dd0001";
        QTest::newRow("plain file") << "/home/a/x.bin" << en << "";
        QTest::newRow("letters after .dd") << "/home/a/x.ddabcd" << en << "";
        QTest::newRow("five digits") << "/home/a/x.dd12345" << en << "";
        QTest::newRow("no base name") << "/home/a/.dd0001" << en << "";
        QTest::newRow("folder part of the path") << "/home/a.dd0001/x" << en << "";
    }
    void partSourceHint()
    {
        QFETCH(QString, source);
        QFETCH(Language, language);
        QFETCH(QString, expected);
        QCOMPARE(::partSourceHint(source, language), expected);
    }

    void finishNotices_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QLocale german("de_DE"), us("en_US");
        QTest::newRow("split, equal parts")
            << splitFinishedText(3, 1048576, 3145728, "/home/a/Videos", de, german)
            << "3 Teile zu 1.048.576 Bytes in /home/a/Videos geschrieben";
        QTest::newRow("split, shorter last part")
            << splitFinishedText(3, 1048576, 2500000, "/home/a/Videos", en, us)
            << "3 parts of 1,048,576 bytes (the last 402,848 bytes) written to /home/a/Videos";
        QTest::newRow("split, shorter last part, German")
            << splitFinishedText(3, 1048576, 2500000, "/home/a/Videos", de, german)
            << "3 Teile zu 1.048.576 Bytes (der letzte 402.848 Bytes) in /home/a/Videos geschrieben";
        QTest::newRow("split, one part is the whole file")
            << splitFinishedText(1, 1048576, 500, "/x", de, german) << "1 Teil zu 500 Bytes in /x geschrieben";
        QTest::newRow("split, empty file") << splitFinishedText(0, 1, 0, "/x", en, us)
                                           << "The file is empty: no part written";
        QTest::newRow("split, folder with %2") << splitFinishedText(2, 1, 2, "/t/%2", en, us)
                                               << "2 parts of 1 byte written to /t/%2";
        QTest::newRow("join, German") << joinFinishedText("/home/a/a.bin", 2500000, de, german)
                                      << "a.bin (2.500.000 Bytes) in /home/a geschrieben";
        QTest::newRow("join, English") << joinFinishedText("/home/a/a.bin", 2500000, en, us)
                                       << "a.bin (2,500,000 bytes) written to /home/a";
        QTest::newRow("join, name with %1") << joinFinishedText("/t/%1 (x)", 1, en, us)
                                            << "%1 (x) (1 byte) written to /t";
    }
    void finishNotices()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    // A translation that drops or adds a placeholder would show "%2" or lose
    // a figure in one language only.
    void placeholdersAgreeAcrossLanguages()
    {
        static const QRegularExpression placeholder(QStringLiteral("%\\d"));
        for (const CatalogueRow& row : mainCatalogue().rows()) {
            if (row.english.isEmpty())
                continue;
            QStringList german, english;
            for (const auto& m : placeholder.globalMatch(row.german))
                german << m.captured();
            for (const auto& m : placeholder.globalMatch(row.english))
                english << m.captured();
            german.sort();
            english.sort();
            QVERIFY2(german == english, qPrintable(row.key));
        }
    }
};

QTEST_GUILESS_MAIN(TestFigureTexts)
#include "tst_figuretexts.moc"
