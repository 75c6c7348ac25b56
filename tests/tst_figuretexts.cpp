/*
 * Checks the German and English sentences built from counts, byte sizes, paths and user input by
 * comparing whole strings, so wording, grouping, singular and rounding are tested together. Qt
 * Test calls each _data slot to fill a table, then runs the slot of the same name once per row.
 * Some tables hold finished texts and the slot only compares them; others hold inputs, and the
 * slot makes the call itself. The last check has no table and walks the translation catalogue
 * instead. The process-wide default locale is the one state that the slots share, and
 * processLocaleIgnored changes it.
 */
#include "FigureTexts.h"

#include <QLocale>
#include <QRegularExpression>
#include <limits>
#include <QTest>

namespace {
constexpr Language de = Language::German;
constexpr Language en = Language::English;
}

// The texts computed from figures, in both languages; numbers are written as
// the language writes them, whatever the process' locale.
class TestFigureTexts : public QObject {
    Q_OBJECT
private slots:
    // The text functions run here, while the table is being filled, so one slot can serve
    // functions with different names and arguments.
    void counts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1 Datei") << fileCountText(1, de) << "1 Datei";
        QTest::newRow("2 Dateien") << fileCountText(2, de) << "2 Dateien";
        // Zero takes the plural in both languages; only exactly 1 is singular.
        QTest::newRow("0 Dateien") << fileCountText(0, de) << "0 Dateien";
        QTest::newRow("1 file") << fileCountText(1, en) << "1 file";
        QTest::newRow("12,345 files") << fileCountText(12345, en) << "12,345 files";
        QTest::newRow("1 Teil") << partCountText(1, de) << "1 Teil";
        QTest::newRow("3 parts") << partCountText(3, en) << "3 parts";
        QTest::newRow("1 Byte") << byteCountText(1, de) << "1 Byte";
        QTest::newRow("0 bytes") << byteCountText(0, en) << "0 bytes";
        // 3000000000 is above the 32-bit signed limit of 2147483647, so this row fails if a size
        // passes through an int on its way to the text.
        QTest::newRow("3.000.000.000 Bytes") << byteCountText(3000000000, de) << "3.000.000.000 Bytes";
        QTest::newRow("3,000,000,000 bytes") << byteCountText(3000000000, en) << "3,000,000,000 bytes";
        // The readable size in brackets starts at 1024 bytes: 1023 gets none, while 1024 gets 1.00
        // KiB.
        QTest::newRow("below 1 KiB, no readable size") << sizeText(1023, de) << "1.023 Bytes";
        QTest::newRow("1 KiB") << sizeText(1024, en) << "1,024 bytes (1.00 KiB)";
        // 4293918720 is 4095 x 1048576, or 3.999 GiB, which rounds to 4,00 at two decimals. The
        // exact byte count in front is what tells it apart from a full 4 GiB.
        QTest::newRow("FAT32 part") << sizeText(4293918720, de) << "4.293.918.720 Bytes (4,00 GiB)";
        QTest::newRow("FAT32 part, English") << sizeText(4293918720, en) << "4,293,918,720 bytes (4.00 GiB)";
        QTest::newRow("beyond 4 GiB") << sizeText(6442450944, de) << "6.442.450.944 Bytes (6,00 GiB)";
        // The maximum is 2^63 - 1, one byte short of 8 EiB, so the rounded figure reads 8.00. The
        // row covers the largest unit needed and all the grouping a qint64 can call for.
        QTest::newRow("largest") << sizeText(std::numeric_limits<qint64>::max(), en)
                                 << "9,223,372,036,854,775,807 bytes (8.00 EiB)";
    }
    void counts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    // The line beside the count says what the field was read as, and names
    // the preset in force.
    void partSizeLine_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("preset");
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("expected");
        // A preset of -1 means that none is in force, so the line ends after the size. Unit 0
        // takes the number as bytes: 3000000000 / 1073741824 = 2.794, shown as 2,79 GiB.
        QTest::newRow("de 3 000 000 000") << "3000000000" << 0 << -1 << de
                                          << "Teilgröße: 3.000.000.000 Bytes (2,79 GiB)";
        QTest::newRow("en 3 000 000 000") << "3000000000" << 0 << -1 << en
                                          << "Part size: 3,000,000,000 bytes (2.79 GiB)";
        QTest::newRow("en 1 MB") << "1" << 2 << -1 << en << "Part size: 1,048,576 bytes (1.00 MiB)";
        // The comma is read as a grouping mark and not as a decimal one: "1,5" becomes 15, and 15
        // x 1048576 = 15728640. Showing the result beside the field lets the user notice this.
        QTest::newRow("de 1,5 MB") << "1,5" << 2 << -1 << de << "Teilgröße: 15.728.640 Bytes (15,00 MiB)";
        QTest::newRow("en 1 byte") << "1" << 0 << -1 << en << "Part size: 1 byte";
        // A field that gives no usable size means one part for the whole file, and the line adds
        // the reason. This row and those down to "en too large" go through the reasons: no number,
        // empty, zero, negative and too large.
        QTest::newRow("de abc") << "abc" << 0 << -1 << de << "Ganze Datei in einem Teil: keine Zahl";
        QTest::newRow("en abc") << "abc" << 0 << -1 << en << "Whole file in one part: not a number";
        QTest::newRow("de empty") << "" << 2 << -1 << de << "Ganze Datei in einem Teil: das Feld ist leer";
        // A field that holds only a blank counts as empty, not as text that is no number.
        QTest::newRow("en empty") << " " << 2 << -1 << en << "Whole file in one part: the field is empty";
        QTest::newRow("de 0") << "0" << 1 << -1 << de << "Ganze Datei in einem Teil: 0 ist keine Teilgröße";
        QTest::newRow("en 0") << "0" << 1 << -1 << en << "Whole file in one part: 0 is not a part size";
        QTest::newRow("de -5") << "-5" << 0 << -1 << de << "Ganze Datei in einem Teil: negative Zahl";
        QTest::newRow("en -5") << "-5" << 0 << -1 << en << "Whole file in one part: negative number";
        // The leading x marks hexadecimal. The value is 2^63, one more than a qint64 can hold, so
        // the number itself is too large before any unit is applied.
        QTest::newRow("de too large") << "x8000000000000000" << 0 << -1 << de
                                      << "Ganze Datei in einem Teil: Zahl zu groß";
        // Here the number fits and the product does not: 8796093022208 is 2^43, and times 2^20 for
        // MB it gives 2^63, one above the largest qint64.
        QTest::newRow("en too large") << "8796093022208" << 2 << -1 << en << "Whole file in one part: number too large";
        QTest::newRow("de FAT32 preset") << "4.095" << 2 << 0 << de
                                         << "Teilgröße: 4.293.918.720 Bytes (4,00 GiB) – Vorgabe: FAT32-Stick (4095 MB)";
        QTest::newRow("en mail preset") << "17" << 2 << 3 << en
                                        << "Part size: 17,825,792 bytes (17.00 MiB) – preset: E-mail attachment (17 MB)";
        // Index 4 names no preset, so the line drops the preset clause just as it does for -1,
        // even though the size equals that of the mail preset.
        QTest::newRow("no such preset") << "17" << 2 << 4 << en << "Part size: 17,825,792 bytes (17.00 MiB)";
    }
    void partSizeLine()
    {
        QFETCH(QString, field);
        QFETCH(int, unit);
        QFETCH(int, preset);
        QFETCH(Language, language);
        QFETCH(QString, expected);
        // The leading :: is needed because this slot has the same name as the function under test;
        // without it the call would find the member. The other slots named after their function do
        // the same.
        QCOMPARE(::partSizeLine(readPartSize(field, unit), preset, language), expected);
    }

    // A language switch writes a number in the size field as the new
    // language groups it, and leaves any other text as the user typed it.
    void fieldTextIn_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("unit");
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("German to English") << "13.981.014" << 0 << en << "13,981,014";
        QTest::newRow("English to German") << "4,095" << 2 << de << "4.095";
        QTest::newRow("already German") << "4.095" << 2 << de << "4.095";
        QTest::newRow("too short to group") << "17" << 2 << en << "17";
        // Only a number that is already grouped is regrouped. German would write 4.095, but digits
        // typed without a mark stay as they are.
        QTest::newRow("ungrouped stays") << "4095" << 2 << de << "4095";
        QTest::newRow("blanks around") << " 1,024 " << 1 << de << "1.024";
        // The field does read as a number, 15, but the comma does not stand where a thousands mark
        // belongs. Rewriting it as "15" would change what the user sees, so the text stays.
        QTest::newRow("1,5 reads 15 and stays") << "1,5" << 2 << de << "1,5";
        QTest::newRow("hex stays") << "$400" << 0 << de << "$400";
        QTest::newRow("not a number") << "abc" << 1 << en << "abc";
        QTest::newRow("empty") << "" << 1 << en << "";
        // The unit decides here: the digits fit a qint64 but their product with MB does not, so
        // the text is left alone. The next row has the same digits in bytes, where they fit and
        // are regrouped.
        QTest::newRow("too large for MB") << "9,223,372,036,854,775,807" << 2 << de << "9,223,372,036,854,775,807";
        QTest::newRow("largest in bytes") << "9,223,372,036,854,775,807" << 0 << de << "9.223.372.036.854.775.807";
    }
    void fieldTextIn()
    {
        QFETCH(QString, field);
        QFETCH(int, unit);
        QFETCH(Language, language);
        // QTEST fetches the named column itself, which is why "expected" has no QFETCH here.
        QTEST(::fieldTextIn(field, unit, language), "expected");
    }

    // Why the e-mail preset is 17 MB, from the mail figures; the others need no word.
    void presetReason_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("expected");
        // The limit is given in both forms so that it can be compared with the mail's size:
        // 25000000 / 1048576 = 23.84 MiB, which is above 23.33.
        QTest::newRow("de mail") << 3 << de
                                 << "17 MB, weil Base64 Anhänge um ein Drittel größer macht: als Mail 23,33 MiB, unter "
                                    "der üblichen Grenze von 25.000.000 Bytes (23,84 MiB).";
        QTest::newRow("en mail") << 3 << en
                                 << "17 MB because base64 makes attachments a third larger: 23.33 MiB as a mail, under "
                                    "the usual limit of 25,000,000 bytes (23.84 MiB).";
        QTest::newRow("FAT32") << 0 << de << "";
        QTest::newRow("none") << -1 << en << "";
    }
    void presetReason()
    {
        QFETCH(int, preset);
        QFETCH(Language, language);
        QTEST(::presetReason(preset, language), "expected");
    }

    // The join page's survey: a blank before the unit, singular for one.
    void setSurvey_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("expected");
        // The casts are needed because Qt Test checks a cell's type against its column and does
        // not convert: a plain 3 is an int and would not match qint64.
        QTest::newRow("de") << qint64(3) << qint64(50000000) << de << "3 Dateien. 50.000.000 Bytes (47,68 MiB)";
        QTest::newRow("en") << qint64(3) << qint64(50000000) << en << "3 files. 50,000,000 bytes (47.68 MiB)";
        QTest::newRow("de one of one byte") << qint64(1) << qint64(1) << de << "1 Datei. 1 Byte";
        QTest::newRow("en one") << qint64(1) << qint64(1500) << en << "1 file. 1,500 bytes (1.46 KiB)";
        QTest::newRow("de 6 GiB") << qint64(2) << qint64(6442450944) << de << "2 Dateien. 6.442.450.944 Bytes (6,00 GiB)";
    }
    void setSurvey()
    {
        QFETCH(qint64, count);
        QFETCH(qint64, total);
        QFETCH(Language, language);
        QFETCH(QString, expected);
        QCOMPARE(setSurveyText(count, total, language), expected);
    }

    // The figures do not follow the process' locale: a German text under an
    // English or C locale, or an English one under a German locale, is
    // written as its language writes numbers and sizes.
    void processLocaleIgnored_data()
    {
        QTest::addColumn<QString>("processLocale");
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("expected");
        // The four locales write numbers differently, French for instance with a space between
        // groups, so a text that used the default locale would differ from the expected one in
        // some rows.
        for (const char* process : {"C", "en_US", "de_DE", "fr_FR"}) {
            // The last part is the total minus the full parts: 6442450944 - 4293918720 =
            // 2148532224, or 2.001 GiB, shown as 2,00.
            QTest::addRow("%s, German", process) << process << de
                                                 << "2 Teile zu 4.293.918.720 Bytes (4,00 GiB), der letzte "
                                                    "2.148.532.224 Bytes (2,00 GiB), in /m/STICK geschrieben";
            QTest::addRow("%s, English", process) << process << en
                                                  << "2 parts of 4,293,918,720 bytes (4.00 GiB), the last "
                                                     "2,148,532,224 bytes (2.00 GiB), written to /m/STICK";
        }
    }
    void processLocaleIgnored()
    {
        QFETCH(QString, processLocale);
        QFETCH(Language, language);
        QLocale::setDefault(QLocale(processLocale));
        QTEST(splitFinishedText(2, 4293918720, 6442450944, "/m/STICK", language), "expected");
        QCOMPARE(figureNumber(13981014, language), language == de ? "13.981.014" : "13,981,014");
        // The default locale belongs to the whole process, so it is set to C once both comparisons
        // have passed, whatever locale the process started with.
        QLocale::setDefault(QLocale::c());
    }

    // "Into N equal parts" states the count it gives, not the one asked for.
    void equalParts_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("wanted");
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("expected");
        // The part size is rounded up: 9 / 4 gives 3 bytes, and 9 bytes in parts of 3 make 3
        // parts. Since 3 is not the 4 asked for, the text says so; 8 into 4 comes out even and the
        // clause is left out.
        QTest::newRow("de 9 into 4") << qint64(9) << qint64(4) << de << "Teilgröße 3 Bytes ergibt 3 Teile, nicht 4";
        QTest::newRow("en 9 into 4") << qint64(9) << qint64(4) << en
                                     << "A part size of 3 bytes gives 3 parts, not 4";
        QTest::newRow("de 8 into 4") << qint64(8) << qint64(4) << de << "Teilgröße 2 Bytes ergibt 4 Teile";
        QTest::newRow("en 5 GB into 2") << qint64(5000000000) << qint64(2) << en
                                        << "A part size of 2,500,000,000 bytes (2.33 GiB) gives 2 parts";
        QTest::newRow("en 1 into 1") << qint64(1) << qint64(1) << en << "A part size of 1 byte gives 1 part";
    }
    void equalParts()
    {
        QFETCH(qint64, total);
        QFETCH(qint64, wanted);
        QFETCH(Language, language);
        QFETCH(QString, expected);
        // The wanted count is passed twice: first to work out the size, then to let the text
        // compare it with the count that size really gives.
        QCOMPARE(equalPartsText(equalPartsFor(total, wanted), wanted, language), expected);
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
        // A name may itself contain %1. If the text were filled in by repeated arg() calls, a
        // later one could replace the %1 inside the name.
        QTest::newRow("name with %1 and markup") << "/t/%1<b>.dd0002" << en
                                                 << "The source is itself a part: cutting it writes %1<b>.dd0002.dd0001";
        QTest::newRow("plain file") << "/home/a/x.bin" << en << "";
        QTest::newRow("letters after .dd") << "/home/a/x.ddabcd" << en << "";
        QTest::newRow("five digits") << "/home/a/x.dd12345" << en << "";
        // These last two rows fix what is looked at: something must stand before .dd, and only the
        // file name counts, not a folder that looks like a part.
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
        QTest::newRow("split, equal parts")
            << splitFinishedText(3, 1048576, 3145728, "/home/a/Videos", de)
            << "3 Teile zu 1.048.576 Bytes (1,00 MiB) in /home/a/Videos geschrieben";
        // Two full parts take 2097152 of the 2500000 bytes, which leaves 402848 for the last, or
        // 393.41 KiB. In the row above, 3 x 1048576 is exactly the total, so no last part is
        // mentioned.
        QTest::newRow("split, shorter last part")
            << splitFinishedText(3, 1048576, 2500000, "/home/a/Videos", en)
            << "3 parts of 1,048,576 bytes (1.00 MiB), the last 402,848 bytes (393.41 KiB), written to /home/a/Videos";
        QTest::newRow("split, shorter last part, German")
            << splitFinishedText(3, 1048576, 2500000, "/home/a/Videos", de)
            << "3 Teile zu 1.048.576 Bytes (1,00 MiB), der letzte 402.848 Bytes (393,41 KiB), in /home/a/Videos geschrieben";
        // With a single part the text gives the file's real 500 bytes, not the part size of
        // 1048576 that was asked for.
        QTest::newRow("split, one part is the whole file")
            << splitFinishedText(1, 1048576, 500, "/x", de) << "1 Teil zu 500 Bytes in /x geschrieben";
        QTest::newRow("split, empty file") << splitFinishedText(0, 1, 0, "/x", en)
                                           << "The file is empty: no part written";
        // As %2 can be a placeholder in the sentence as well as part of the folder's name, the
        // path must come through untouched.
        QTest::newRow("split, folder with %2") << splitFinishedText(2, 1, 2, "/t/%2", en)
                                               << "2 parts of 1 byte written to /t/%2";
        QTest::newRow("join, German") << joinFinishedText("/home/a/a.bin", 2500000, de)
                                      << "a.bin mit 2.500.000 Bytes (2,38 MiB) in /home/a geschrieben";
        QTest::newRow("join, English") << joinFinishedText("/home/a/a.bin", 2500000, en)
                                       << "a.bin of 2,500,000 bytes (2.38 MiB) written to /home/a";
        QTest::newRow("join, name with %1") << joinFinishedText("/t/%1 (x)", 1, en)
                                            << "%1 (x) of 1 byte written to /t";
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
            // A row without an English text has nothing to compare with.
            if (row.english.isEmpty())
                continue;
            QStringList german, english;
            for (const auto& m : placeholder.globalMatch(row.german))
                german << m.captured();
            for (const auto& m : placeholder.globalMatch(row.english))
                english << m.captured();
            // Word order may differ between the languages, so the lists are sorted: "%2 %1" agrees
            // with "%1 %2". Repeats are kept, so a placeholder used twice in one language and once
            // in the other still fails.
            german.sort();
            english.sort();
            // The row's key is the failure message, and the check stops at the first row that
            // disagrees.
            QVERIFY2(german == english, qPrintable(row.key));
        }
    }
};

// The guiless main creates a QCoreApplication, so the test runs without a display. The moc include
// after it is needed because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestFigureTexts)
#include "tst_figuretexts.moc"
