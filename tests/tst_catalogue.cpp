#include "ErrorText.h"
#include "TextCatalogue.h"

#include <cerrno>
#include <cstring>

#include <QLocale>
#include <QSignalSpy>
#include <QTest>

class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    void lookups_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("expected");
        const int de = int(Language::German), en = int(Language::English);
        QTest::newRow("IDS_5 de") << "IDS_5" << de << " Bytes";
        QTest::newRow("IDS_5 en falls back to German") << "IDS_5" << en << " Bytes";
        QTest::newRow("IDS_28 en falls back to German") << "IDS_28" << en << "Bytes";
        QTest::newRow("IDS_7 en") << "IDS_7" << en << " files";
        QTest::newRow("IDS_26 de keeps both blanks") << "IDS_26" << de << " Dateien. ";
        QTest::newRow("IDS_3 en has no blank") << "IDS_3" << en << "Error";
        QTest::newRow("IDS_2 en trailing blank") << "IDS_2" << en << "opening file ";
        QTest::newRow("key without regard to case") << "ids_23" << en << "processing finished";
        QTest::newRow("IDS_38 de") << "IDS_38" << de << " – höchstens 9999 Teile";
        QTest::newRow("IDS_39 en") << "IDS_39" << en << "reading file '";
        QTest::newRow("unknown key") << "IDS_99" << de << "";
    }
    void lookups()
    {
        QFETCH(QString, key);
        QFETCH(int, language);
        QFETCH(QString, expected);
        QCOMPARE(GetTextOrDefault(key, Language(language)), expected);
    }

    void otherSections()
    {
        QCOMPARE(mainCatalogue().text(Section::Captions, "ToolButton1", Language::English), "&Info");
        QCOMPARE(mainCatalogue().text(Section::Captions, "ToolButtonSTOP", Language::German), "S&topp");
        QCOMPARE(mainCatalogue().text(Section::DlgsCaptions, "No", Language::German), "&Nein");
        QCOMPARE(infoCatalogue().text(Section::Captions, "TFormInfo", Language::English), "Program Informations");
        QCOMPARE(infoCatalogue().text(Section::MultiLines, "Memo2.Lines", Language::English).count(u'\n'), 16);
        QCOMPARE(infoCatalogue().text(Section::MultiLines, "Memo2.Lines", Language::German).count(u'\n'), 14);
    }

    void startupLanguageByLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("expected");
        QTest::newRow("en_US") << "en_US" << int(Language::English);
        QTest::newRow("en_GB") << "en_GB" << int(Language::English);
        QTest::newRow("de_DE") << "de_DE" << int(Language::German);
        QTest::newRow("fr_FR") << "fr_FR" << int(Language::German);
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
        dispatcher.setActiveLanguage(Language::German);
        QCOMPARE(spy.count(), 0);
        dispatcher.setActiveLanguage(Language::English);
        dispatcher.setActiveLanguage(Language::English);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(dispatcher.activeLanguage(), Language::English);
    }

    // Error captions carry the number; what it means comes from the table,
    // or from the system for a number the table does not know.
    void errorTexts_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("meaning");
        QTest::newRow("full disk, German") << ENOSPC << 1 << "Fehler 28" << "Kein Speicherplatz mehr auf dem Gerät.";
        QTest::newRow("full disk, English") << ENOSPC << 2 << "Error28" << "No space left on device.";
        QTest::newRow("missing, German") << ENOENT << 1 << "Fehler 2" << "Die Datei oder der Ordner existiert nicht.";
        QTest::newRow("unknown number") << 199 << 2 << "Error199" << QString::fromLocal8Bit(std::strerror(199));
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

    // Every error the table names has words in both languages.
    void errorTableComplete()
    {
        const QList<int> named = {EPERM,  ENOENT, EIO,   EACCES, EEXIST, ENOTDIR,      EISDIR,
                                  EINVAL, EFBIG,  ENOSPC, EROFS, ENAMETOOLONG, ELOOP,
#ifdef EDQUOT
                                  EDQUOT
#endif
        };
        for (const int error : named) {
            const QString german = errorMeaning(error, Language::German);
            const QString english = errorMeaning(error, Language::English);
            QVERIFY2(german != english, qPrintable(german));
            QVERIFY(german != QString::fromLocal8Bit(std::strerror(error)));
        }
    }
};

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
