#include "WindowFixture.h"
#include "TestFiles.h"

#include <QAction>
#include <QMenu>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {
QMenu* presetMenu(Window& win) { return control<QToolButton>(*win.w, "ToolButtonPRESET")->menu(); }

// Types into the size field as the user does (the page tells typing from its own writing).
void typeSize(Window& win, const QString& text)
{
    auto* edit = control<QLineEdit>(*win.w, "EditMAX");
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// What the window shows of a 6 GiB video cut with the FAT32 preset, and of
// the set such a cut writes, in one language.
struct Figures {
    QString source, field, count, partSize, unitNote, survey;
};
const Figures German{"6.442.450.944 Bytes (6,00 GiB)", "4.095", "2 Dateien",
                     "Teilgröße: 4.293.918.720 Bytes (4,00 GiB) – Vorgabe: FAT32-Stick (4095 MB)",
                     "1 kB = 1.024 Bytes, 1 MB = 1.048.576 Bytes", "2 Dateien. 6.442.450.944 Bytes (6,00 GiB)"};
const Figures English{"6,442,450,944 bytes (6.00 GiB)", "4,095", "2 files",
                      "Part size: 4,293,918,720 bytes (4.00 GiB) – preset: FAT32 stick (4095 MB)",
                      "1 kB = 1,024 bytes, 1 MB = 1,048,576 bytes", "2 files. 6,442,450,944 bytes (6.00 GiB)"};

// A sparse 6 GiB video and the two parts a FAT32 cut gives, in dir.
void writeVideoAndSet(const QTemporaryDir& dir)
{
    writeSparseFile(dir.filePath("video.mp4"), 6LL << 30);
    writeSparseFile(dir.filePath("set.mp4.dd0001"), 4095LL << 20);
    writeSparseFile(dir.filePath("set.mp4.dd0002"), (6LL << 30) - (4095LL << 20));
}

void showLanguage(Window& win, bool english)
{
    win.click(english ? "ToolButtonEN" : "ToolButtonD");
}

// Compares what the window shows with one language's figures; a message
// names the control that differs.
bool shows(Window& win, const Figures& f, QString& differs)
{
    const std::pair<const char*, QString> expected[] = {
        {"LabelFS", f.source},          {"EditMAX", f.field},     {"LabelPRTT", f.count},
        {"LabelPartSizeRead", f.partSize}, {"LabelUnitNote", f.unitNote}, {"LabelPRTK", f.survey}};
    for (const auto& [name, text] : expected) {
        if (win.text(name) != text) {
            differs = QStringLiteral("%1: \"%2\", expected \"%3\"").arg(name, win.text(name), text);
            return false;
        }
    }
    return true;
}

// The FAT32 cut of the video and the survey of its set, in the language
// shown at start; then the other language, which re-renders every figure.
void checkBothLanguages(Window& win, bool startEnglish)
{
    QTemporaryDir dir;
    writeVideoAndSet(dir);
    showLanguage(win, startEnglish);
    win.choose(dir.filePath("video.mp4"));
    presetMenu(win)->actions().at(0)->trigger();
    win.surveyFirstPart(dir.filePath("set.mp4.dd0001"));
    QString differs;
    QVERIFY2(shows(win, startEnglish ? English : German, differs), qPrintable(differs));
    showLanguage(win, !startEnglish);
    QVERIFY2(shows(win, startEnglish ? German : English, differs), qPrintable(differs));
    QVERIFY(win.dialogs->messages.isEmpty());
}
}

// Every figure is written as the language shown writes it, whatever the
// process' locale; a switch of language writes them again.
class TestWindowFigures : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Settings go to this run's folder, never the user's.
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    }

    // The process' locale set in Qt, as a desktop's language settings would.
    void figuresInTheLanguageShown_data()
    {
        QTest::addColumn<QString>("processLocale");
        QTest::addColumn<bool>("startEnglish");
        for (const char* locale : {"C", "en_US", "de_DE"}) {
            QTest::addRow("%s, German shown", locale) << locale << false;
            QTest::addRow("%s, English shown", locale) << locale << true;
        }
    }
    void figuresInTheLanguageShown()
    {
        QFETCH(QString, processLocale);
        QFETCH(bool, startEnglish);
        Window win(processLocale.toLatin1().constData());
        checkBothLanguages(win, startEnglish);
    }

    // The process' locale as the system gives it: LANG in a child that runs
    // figuresOfThisProcess, with nothing overriding LANG.
    void figuresUnderSystemLocale_data()
    {
        QTest::addColumn<QString>("lang"); // empty: no LANG at all
        QTest::newRow("LANG=C") << "C";
        QTest::newRow("LANG=en_US.UTF-8") << "en_US.UTF-8";
        QTest::newRow("LANG=de_DE.UTF-8") << "de_DE.UTF-8";
        QTest::newRow("no LANG") << "";
    }
    void figuresUnderSystemLocale()
    {
        QFETCH(QString, lang);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LANGUAGE", "LANG"})
            env.remove(QString::fromLatin1(name));
        if (!lang.isEmpty())
            env.insert("LANG", lang);
        QTemporaryDir config;
        env.insert("XDG_CONFIG_HOME", config.path());
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {"figuresOfThisProcess"});
        QVERIFY(child.waitForFinished(60000));
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, child.readAll().constData());
    }

    // Runs as a case of its own too (under the test's locale).
    void figuresOfThisProcess()
    {
        for (const bool startEnglish : {false, true}) {
            Window win(nullptr);
            checkBothLanguages(win, startEnglish);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // A preset stays when another file is chosen; the file's figures change
    // around it. The preset is named until the size is set by hand, and a
    // size set by hand stays too.
    void chosenSizeStays()
    {
        Window win("de_DE");
        QTemporaryDir dir;
        writeSparseFile(dir.filePath("video.mp4"), 6LL << 30);
        writeSparseFile(dir.filePath("doc.pdf"), 40LL << 20);
        win.choose(dir.filePath("video.mp4"));
        presetMenu(win)->actions().at(0)->trigger();
        QCOMPARE(win.text("LabelPRTT"), "2 Dateien");

        win.choose(dir.filePath("doc.pdf"));
        QCOMPARE(win.text("EditMAX"), "4.095");
        QCOMPARE(win.units().at(control<QComboBox>(*win.w, "ComboBoxBYTE")->currentIndex()), "MB");
        QCOMPARE(win.text("LabelPRTT"), "1 Datei");
        QVERIFY(win.text("LabelPartSizeRead").endsWith("Vorgabe: FAT32-Stick (4095 MB)"));
        win.choose(dir.filePath("video.mp4"));
        QCOMPARE(win.text("EditMAX"), "4.095");
        QCOMPARE(win.text("LabelPRTT"), "2 Dateien");
        QVERIFY(win.text("LabelPartSizeRead").endsWith("Vorgabe: FAT32-Stick (4095 MB)"));

        // The mail preset says why it is 17 MB; typing ends the preset, not the size.
        presetMenu(win)->actions().at(3)->trigger();
        QVERIFY2(win.text("LabelSourceHints").startsWith("17 MB, weil Base64"), qPrintable(win.text("LabelSourceHints")));
        typeSize(win, "20");
        QCOMPARE(win.text("LabelPartSizeRead"), "Teilgröße: 20.971.520 Bytes (20,00 MiB)");
        QVERIFY(control<QLabel>(*win.w, "LabelSourceHints")->isHidden());
        win.choose(dir.filePath("doc.pdf"));
        QCOMPARE(win.text("EditMAX"), "20");
        QCOMPARE(win.text("LabelPRTT"), "2 Dateien");

        // A unit picked by hand is the user's too.
        win.setSize("20", 1);
        win.choose(dir.filePath("video.mp4"));
        QCOMPARE(win.text("EditMAX"), "20");
        QCOMPARE(control<QComboBox>(*win.w, "ComboBoxBYTE")->currentIndex(), 1);
        QCOMPARE(win.text("LabelPRTT"), "314.573 Dateien – höchstens 9999 Teile");

        // A field emptied by hand is no size: the next file gets the proposal.
        typeSize(win, "");
        win.choose(dir.filePath("doc.pdf"));
        QCOMPARE(win.text("EditMAX"), "41");
        QCOMPARE(win.text("LabelPRTT"), "1 Datei");
    }

    // Without a choice every file gets its own proposal, as before.
    void proposalFollowsTheFile()
    {
        Window win("en_US");
        QTemporaryDir dir;
        writeSparseFile(dir.filePath("video.mp4"), 6LL << 30);
        writeSparseFile(dir.filePath("doc.pdf"), 40LL << 20);
        win.choose(dir.filePath("video.mp4"));
        QCOMPARE(win.text("EditMAX"), "6,145");
        win.choose(dir.filePath("doc.pdf"));
        QCOMPARE(win.text("EditMAX"), "41");
        QCOMPARE(win.text("LabelPRTT"), "1 file");
    }

    // The size is remembered as a number in its unit, with the preset's
    // name; what an earlier version stored as the field's text still reads.
    void rememberedSize_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QString>("field");   // shown in German
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("partSize"); // of the 6 GiB video
        const QString proposal = "6.145";
        QTest::newRow("old text, English grouped") << QVariantMap{{"partSize/text", "13,981,014"}, {"partSize/unit", 0}}
                                                   << "13.981.014" << 0 << "Teilgröße: 13.981.014 Bytes (13,33 MiB)";
        QTest::newRow("old text, German grouped") << QVariantMap{{"partSize/text", "1.024"}, {"partSize/unit", 1}}
                                                  << "1.024" << 1 << "Teilgröße: 1.048.576 Bytes (1,00 MiB)";
        QTest::newRow("old text, no number") << QVariantMap{{"partSize/text", "abc"}, {"partSize/unit", 1}} << proposal
                                             << 2 << "Teilgröße: 6.443.499.520 Bytes (6,00 GiB)";
        QTest::newRow("old text, empty") << QVariantMap{{"partSize/text", ""}, {"partSize/unit", 1}} << proposal << 2
                                         << "Teilgröße: 6.443.499.520 Bytes (6,00 GiB)";
        QTest::newRow("number with preset")
            << QVariantMap{{"partSize/number", 4095}, {"partSize/unit", 2}, {"partSize/preset", "fat32"}} << "4.095" << 2
            << "Teilgröße: 4.293.918.720 Bytes (4,00 GiB) – Vorgabe: FAT32-Stick (4095 MB)";
        QTest::newRow("preset that is not this size")
            << QVariantMap{{"partSize/number", 4000}, {"partSize/unit", 2}, {"partSize/preset", "fat32"}} << "4.000" << 2
            << "Teilgröße: 4.194.304.000 Bytes (3,91 GiB)";
        QTest::newRow("number too large for its unit")
            << QVariantMap{{"partSize/number", QString("9223372036854775807")}, {"partSize/unit", 2}} << proposal << 2
            << "Teilgröße: 6.443.499.520 Bytes (6,00 GiB)";
        QTest::newRow("unit out of range") << QVariantMap{{"partSize/number", 5}, {"partSize/unit", 7}} << proposal << 2
                                           << "Teilgröße: 6.443.499.520 Bytes (6,00 GiB)";
    }
    void rememberedSize()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(QString, field);
        QFETCH(int, unit);
        QFETCH(QString, partSize);
        QTemporaryDir dir;
        writeSparseFile(dir.filePath("video.mp4"), 6LL << 30);
        Window win("de_DE"); // starts from empty settings
        win.w.reset();
        {
            QSettings settings("Parzello", "Parzello");
            for (auto it = stored.constBegin(); it != stored.constEnd(); ++it)
                settings.setValue(it.key(), it.value());
        }
        win.w = std::make_unique<ParzelloMain>();
        win.dialogs = fakeDialogsFor(*win.w);
        win.choose(dir.filePath("video.mp4"));
        QCOMPARE(win.text("EditMAX"), field);
        QCOMPARE(control<QComboBox>(*win.w, "ComboBoxBYTE")->currentIndex(), unit);
        QCOMPARE(win.text("LabelPartSizeRead"), partSize);
    }

    // What is stored is a number, not a text grouped as one language writes it.
    void sizeStoredAsNumber()
    {
        Window win("en_US");
        QTemporaryDir dir;
        writeSparseFile(dir.filePath("video.mp4"), 6LL << 30);
        win.choose(dir.filePath("video.mp4"));
        presetMenu(win)->actions().at(0)->trigger();
        {
            const QSettings settings("Parzello", "Parzello");
            QCOMPARE(settings.value("partSize/number").toString(), "4095");
            QCOMPARE(settings.value("partSize/unit").toInt(), 2);
            QCOMPARE(settings.value("partSize/preset").toString(), "fat32");
            QVERIFY(!settings.contains("partSize/text"));
        }
        auto* units = control<QComboBox>(*win.w, "ComboBoxBYTE");
        units->setCurrentIndex(0);
        emit units->activated(0);
        typeSize(win, "13,981,014");
        const QSettings settings("Parzello", "Parzello");
        QCOMPARE(settings.value("partSize/number").toString(), "13981014");
        QCOMPARE(settings.value("partSize/unit").toInt(), 0);
        QCOMPARE(settings.value("partSize/preset").toString(), "");
    }

private:
    QTemporaryDir m_config;
};

QTEST_MAIN(TestWindowFigures)
#include "tst_windowfigures.moc"
