#include "TextCatalogue.h"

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
};

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
