/*
 * Checks the text tables and the functions that read them: lookup by key and language, the
 * language chosen from a locale, the dispatcher's change signal and the words for system error
 * numbers. A slot ending in _data fills a table, and Qt Test runs the slot named without that
 * ending once per row, fetching the columns by name. Other slots walk whole tables, so a new entry
 * is checked without a new test row. The class has no members, so no slot depends on what another
 * left behind.
 */
#include "ErrorText.h"
#include "Text.h"
#include "TextCatalogue.h"

#include <cerrno>
#include <cstring>

#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    // How a key is looked up, whatever the cells hold.
    void lookups_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("expected");
        const int en = int(Language::English);
        // The expected text begins with a blank, and the comparison is exact, so a lookup that
        // trimmed its result would fail here.
        QTest::newRow("empty English cell falls back to German") << "IDS_5" << en << " Bytes";
        QTest::newRow("key without regard to case") << "ids_23" << en << "processing finished";
        QTest::newRow("unknown key") << "IDS_99" << en << "";
        QTest::newRow("a caption's key is not a string's") << "ToolButton1" << en << "";
    }
    void lookups()
    {
        QFETCH(QString, key);
        QFETCH(int, language);
        QFETCH(QString, expected);
        QCOMPARE(GetTextOrDefault(key, Language(language)), expected);
    }

    // Faults a table edit can make: a text missing in one language, a key
    // twice in a section (the second is never seen), a message whose
    // placeholders differ between the languages (a figure lost in one).
    void tablesComplete_data()
    {
        QTest::addColumn<int>("table");
        QTest::newRow("main window") << 0;
        QTest::newRow("info window") << 1;
    }
    void tablesComplete()
    {
        QFETCH(int, table);
        const TextCatalogue& catalogue = table == 0 ? mainCatalogue() : infoCatalogue();
        static const QRegularExpression placeholder(QStringLiteral("%\\d+"));
        // Sorted but with repeats kept: "%1 of %2" and "%2 von %1" both give %1, %2 and pass,
        // while "%1 %1" against "%1" fails.
        const auto placeholders = [](const QString& text) {
            QStringList found;
            for (const QRegularExpressionMatch& m : placeholder.globalMatch(text))
                found << m.captured();
            found.sort();
            return found;
        };
        QSet<QString> seen;
        for (const CatalogueRow& row : catalogue.rows()) {
            // The section number is part of the mark, so one key may stand in two sections. Upper
            // case is used because lookup ignores case: ids_23 would hide behind IDS_23.
            const QString where = QString::number(int(row.section)) + u'/' + row.key;
            QVERIFY2(!seen.contains(where.toUpper()), qPrintable("twice: " + where));
            seen.insert(where.toUpper());
            // This asks the lookup, not the cell, so an empty English cell passes if the lookup
            // still finds a text. The placeholder check below skips such a row, having nothing to
            // compare.
            for (const Language language : {Language::German, Language::English})
                QVERIFY2(!catalogue.text(row.section, row.key, language).isEmpty(), qPrintable("empty: " + where));
            if (!row.english.isEmpty())
                QVERIFY2(placeholders(row.german) == placeholders(row.english), qPrintable("placeholders: " + where));
        }
    }

    void startupLanguageByLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("expected");
        QTest::newRow("en_US") << "en_US" << int(Language::English);
        QTest::newRow("en_GB") << "en_GB" << int(Language::English);
        QTest::newRow("de_DE") << "de_DE" << int(Language::German);
        QTest::newRow("fr_FR") << "fr_FR" << int(Language::German);
        // The C locale has neither English nor German as its language. Like French, it must end at
        // German.
        QTest::newRow("C") << "C" << int(Language::German);
    }
    void startupLanguageByLocale()
    {
        QFETCH(QString, locale);
        QFETCH(int, expected);
        QCOMPARE(int(startupLanguage(QLocale(locale))), expected);
    }

    void dispatcherSignalsOnlyChanges()
    {
        LanguageDispatcher dispatcher;
        QSignalSpy spy(&dispatcher, &LanguageDispatcher::languageChanged);
        // A new dispatcher already stands at German, so setting German is no change. The spy is
        // connected before this call to prove the silence.
        dispatcher.setActiveLanguage(Language::German);
        QCOMPARE(spy.count(), 0);
        dispatcher.setActiveLanguage(Language::English);
        dispatcher.setActiveLanguage(Language::English);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(dispatcher.activeLanguage(), Language::English);
    }

    // Error captions carry the number and give it back; what a number the
    // table does not know means comes from the system.
    void errorTexts_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("meaning");
        // Languages are plain numbers here: 1 is German, 2 is English. ENOSPC is 28 on Linux,
        // which the captions spell out.
        QTest::newRow("German caption has a blank") << ENOSPC << 1 << "Fehler 28" << "Kein Speicherplatz mehr auf dem Gerät.";
        QTest::newRow("English caption has none") << ENOSPC << 2 << "Error28" << "No space left on device.";
        // The C library words this one, so the expected text is asked from strerror at run time
        // instead of being written down.
        QTest::newRow("unknown number") << 199 << 2 << "Error199" << QString::fromLocal8Bit(std::strerror(199));
        // strerror(0) would give a text for success. No meaning at all is expected here, though
        // the caption still carries the 0.
        QTest::newRow("no number from the system") << 0 << 1 << "Fehler 0" << QString();
    }
    void errorTexts()
    {
        QFETCH(int, error);
        QFETCH(int, language);
        QFETCH(QString, caption);
        QFETCH(QString, meaning);
        const auto lang = static_cast<Language>(language);
        QCOMPARE(errorCaptionFor(error, lang), caption);
        // The way back: "Fehler 28" must give 28. Zero must come back as a number too, not as the
        // empty optional that means no number was found.
        QCOMPARE(errorNumberInCaption(caption, lang), std::optional<int>(error));
        QCOMPARE(errorMeaning(error, lang), meaning);
    }

    void captionsWithoutANumber_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::newRow("old set not removed") << "FEHLER";
        QTest::newRow("prefix only") << "Fehler ";
        QTest::newRow("sign") << "Fehler -2";
        QTest::newRow("trailing text") << "Fehler 2x";
        QTest::newRow("completion") << "angelegt";
    }
    void captionsWithoutANumber()
    {
        QFETCH(QString, caption);
        QCOMPARE(errorNumberInCaption(caption, Language::German), std::nullopt);
    }

    // Every error the program names has its own words in both languages,
    // and each number is named once.
    void knownErrorsComplete()
    {
        QSet<int> numbers;
        for (const KnownError& known : knownErrors()) {
            const QByteArray key = keyOf(known.text).toLatin1();
            // Two errno names can share a number, as EAGAIN and EWOULDBLOCK do on Linux. Listing
            // both would fail here.
            QVERIFY2(!numbers.contains(known.number), key);
            numbers.insert(known.number);
            const QString german = errorMeaning(known.number, Language::German);
            const QString english = errorMeaning(known.number, Language::English);
            QVERIFY2(!german.isEmpty() && !english.isEmpty(), key);
            // A text that fell back to German would pass the check for emptiness above; comparing
            // the two languages exposes it.
            QVERIFY2(german != english, key);
            QCOMPARE(german, GetTextOrDefault(known.text, Language::German));
        }
        // Without this, an empty list would pass, since the loop would check nothing.
        QVERIFY(numbers.contains(ENOSPC) && numbers.contains(EACCES));
    }

    // Code names its texts; the catalogue keeps them by key. Every name
    // leads to its own row with a German text, and every row of texts
    // that code asks for has a name.
    void namedTextsHaveRows()
    {
        QSet<QString> named;
        // The cast relies on the values of Text running from 0 to namedTextCount() - 1 without
        // gaps.
        for (int i = 0; i < namedTextCount(); ++i) {
            const QString key = keyOf(Text(i));
            QVERIFY2(!named.contains(key), qPrintable(key));
            named.insert(key);
            QVERIFY2(!mainCatalogue().text(Section::Strings, key, Language::German).isEmpty(), qPrintable(key));
        }
        for (const CatalogueRow& row : mainCatalogue().rows()) {
            // Rows of other sections need no name. Unlike the lookup, this set compares case, so a
            // row's key must be spelled exactly as keyOf gives it.
            if (row.section == Section::Strings)
                QVERIFY2(named.contains(row.key), qPrintable(row.key));
        }
    }
};

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
