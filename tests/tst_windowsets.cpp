// The window shows a set as it is, asks before a smaller file replaces a
// bigger one, surveys typed names, and keeps its progress bar to its run.
#include "WindowFixture.h"
#include "PartSet.h"
#include "TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QSettings>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {
// Hidden entries are listed too, so a leftover hidden file would show up in a comparison. Sorting
// lets two listings, or a listing and a literal list, be compared directly.
QStringList entriesOf(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

QLabel* findingsLabel(ParzelloMain& w)
{
    return control<QLabel>(w, "LabelSetFindings");
}

// isEnabled() is also false while a parent widget is disabled, so true means the button can really
// be pressed.
bool joinStartEnabled(ParzelloMain& w)
{
    return control<QToolButton>(w, "ToolButtonGOK")->isEnabled();
}

// Types a name into the join page's field and leaves it by key: Tab or Enter.
bool typeOnJoinPage(Window& win, const QString& name, Qt::Key key)
{
    // The field sits on the second tab, and a widget on a hidden page cannot take the focus.
    control<QTabWidget>(*win.w, "PageControl1")->setCurrentIndex(1);
    win.w->activateWindow();
    // hasFocus() stays false in an inactive window, so activation is awaited first. A timeout is
    // returned as false, which lets the caller's QVERIFY stop the test.
    if (!QTest::qWaitForWindowActive(win.w.get()))
        return false;
    auto* edit = control<QLineEdit>(*win.w, "EditFNK");
    edit->setFocus();
    if (!QTest::qWaitFor([edit] { return edit->hasFocus(); }))
        return false;
    edit->clear();
    edit->setText(name); // as typed; keyClicks is ASCII only
    // setText() does not emit textEdited, which Qt keeps for changes made by the user, so the
    // signal is sent by hand to make the name count as typed.
    emit edit->textEdited(name);
    // Tab moves the focus out of the field, while Enter finishes the edit with the focus still in
    // it. Both ways have to lead to a survey.
    QTest::keyClick(edit, key);
    return true;
}

// Writes one part per size, numbered from 1: {100, 100, 30} gives parts 1 to 3. The file named
// base is not created here.
void writeSet(const QString& base, const QList<qint64>& sizes)
{
    for (int i = 0; i < sizes.size(); ++i)
        writeRandomFile(partFileName(base, i + 1), sizes[i], quint32(i + 1));
}

// The copy options are set on the window passed in, so call this before the split starts and on
// the same window that will run it. The source has to last long enough for a test to step in
// midway.
QString slowSource(const QTemporaryDir& dir, ParzelloMain& w)
{
    w.setCopyOptions(slowCopy(7));
    writeRandomFile(dir.filePath("big"), 4000000);
    return dir.filePath("big");
}
}

// Qt Test runs the private slots as tests, except initTestCase, which runs once before them, and
// the ones ending in _data, which fill the table for the test of the same name. Each test builds
// its own window and temporary folder.
class TestWindowSets : public QObject {
    Q_OBJECT
private slots:
    // Fixes the default locale, so that numbers formatted through a default QLocale do not vary
    // with the settings of the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    // Sizes of the parts on disk (-1: missing), the part chosen, the lines
    // the page shows below the count, and whether Start is allowed.
    void findingsOnThePage_data()
    {
        // QFETCH finds a column by its name and checks its type, so a change here must be made in
        // the test body as well.
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("findings");
        QTest::addColumn<bool>("start");
        // Only the last part may be shorter without being suspicious: 40 bytes after two parts of
        // 100 still leave Start allowed.
        QTest::newRow("whole set") << QList<int>{100, 100, 40} << 1 << "en_US" << "" << true;
        QTest::newRow("dd0002 missing") << QList<int>{100, -1, 100} << 1 << "en_US"
                                        << "Part 2 is missing – the set cannot be pasted like this." << false;
        QTest::newRow("dd0002 missing, German") << QList<int>{100, -1, 100} << 1 << "de_DE"
                                                << "Teil 2 fehlt – so lässt sich der Satz nicht kleben." << false;
        QTest::newRow("part 1 missing, chosen through part 2")
            << QList<int>{-1, 100, 100} << 2 << "en_US" << "Part 1 is missing – the set cannot be pasted like this."
            << false;
        // A short part in the middle is a caution and not an obstacle: 400 against 1,000 bytes is
        // reported, yet Start stays allowed. The last part, with 20 bytes, is not mentioned.
        QTest::newRow("short middle part")
            << QList<int>{1000, 400, 1000, 20} << 1 << "en_US"
            << "Caution: part 2 has 400 bytes but part 1 has 1,000 bytes – it may be incomplete." << true;
        // The number follows the language as well: 1,000 becomes 1.000.
        QTest::newRow("short middle part, German")
            << QList<int>{1000, 400, 1000, 20} << 1 << "de_DE"
            << "Achtung: Teil 2 hat 400 Bytes, Teil 1 aber 1.000 Bytes – vielleicht ist er unvollständig." << true;
        // Zero bytes get a sentence of their own instead of the comparison with part 1.
        QTest::newRow("empty part") << QList<int>{100, 0, 100, 5} << 1 << "en_US"
                                    << "Caution: part 2 is empty (0 bytes)." << true;
        // 301 bytes in three equal shares make 101, 100 and 100, so a part one byte below part 1
        // must not block Start.
        QTest::newRow("equal shares differ by one byte") << QList<int>{101, 100, 100} << 1 << "en_US" << "" << true;
    }
    void findingsOnThePage()
    {
        QFETCH(QList<int>, sizes);
        QFETCH(int, chosen);
        QFETCH(QString, locale);
        QFETCH(QString, findings);
        QFETCH(bool, start);
        Window win(qPrintable(locale));
        // The German rows rely on the language the window starts in; only the English ones press
        // the language button.
        if (locale.startsWith("en"))
            win.click("ToolButtonEN");
        QTemporaryDir dir;
        const QString base = dir.filePath("a.bin");
        for (int i = 0; i < sizes.size(); ++i) {
            // A missing part is skipped but keeps its number: {100, -1, 100} writes parts 1 and 3.
            // Size 0 does create a file, an empty one.
            if (sizes[i] >= 0)
                writeRandomFile(partFileName(base, i + 1), sizes[i], i);
        }
        win.surveyFirstPart(partFileName(base, chosen));
        // Whichever part was chosen, the field shows the name of the result: choosing part 2 also
        // gives a.bin.
        QCOMPARE(win.text("EditFNK"), base);
        QVERIFY(control<QLabel>(*win.w, "LabelPRTK")->isVisible());
        QCOMPARE(findingsLabel(*win.w)->isVisible(), !findings.isEmpty());
        if (!findings.isEmpty())
            QCOMPARE(findingsLabel(*win.w)->text(), findings);
        QCOMPARE(joinStartEnabled(*win.w), start);
        // Findings belong on the page alone; a survey that finds gaps or short parts must not open
        // a dialog.
        QCOMPARE(win.dialogs->messages.size(), 0);
    }

    // Enter on the question answers No: the bigger file stays as it was.
    void enterOnTheOverwriteQuestionKeepsTheFile()
    {
        Window win("en_US");
        win.click("ToolButtonEN");
        QTemporaryDir dir;
        const QString result = dir.filePath("movie.mkv");
        writeRandomFile(result, 300000, 7);
        const QByteArray before = readFile(result);
        // The two parts add up to 117,000 bytes, less than the 300,000 of the existing file, which
        // is what brings up the caution in the question.
        writeRandomFile(result + ".dd0001", 100000, 1);
        writeRandomFile(result + ".dd0002", 17000, 2);
        win.surveyFirstPart(result + ".dd0001");
        QVERIFY(joinStartEnabled(*win.w));
        control<QToolButton>(*win.w, "ToolButtonGOK")->click();
        QVERIFY(!win.w->isRunning());
        QCOMPARE(win.dialogs->messages.size(), 1);
        const Notice& asked = win.last().message;
        // Enter presses the default button, so this is the check that a hasty Enter cannot replace
        // the file.
        QCOMPARE(asked.defaultButton, Notice::DefaultButton::No);
        const QStringList lines = asked.informative.split('\n');
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], result);
        // Only the beginning is compared, because the modification time differs from run to run.
        // 300,000 / 1024 gives the 292.97 KiB.
        QVERIFY2(lines[1].startsWith("Existing file: 300,000 bytes (292.97 KiB), modified "), qPrintable(lines[1]));
        QCOMPARE(lines[2], "Result of pasting: 117,000 bytes (114.26 KiB)");
        QCOMPARE(lines[3], "Caution: the result is smaller than the existing file.");
        QCOMPARE(readFile(result), before);
        // The parts are still there and no temporary file was left beside them.
        QCOMPARE(entriesOf(dir.path()), QStringList({"movie.mkv", "movie.mkv.dd0001", "movie.mkv.dd0002"}));
    }

    // The split page's check box writes the checksum file and is remembered;
    // the join page says the set has one, counts its missing last part as a
    // gap, and Check reports a damaged part in one notice, writing nothing.
    void checksumFileOnBothPages()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("film.mkv");
        writeRandomFile(source, 3000, 5);
        {
            Window win("en_US");
            win.click("ToolButtonEN");
            auto* box = control<QCheckBox>(*win.w, "CheckBoxSUMS");
            QVERIFY(!box->isChecked());
            QCOMPARE(box->text(), "Write a checksum file (SHA-256)");
            box->setChecked(true);
            // 3000 bytes at 1000 per part make exactly .dd0001 to .dd0003, the three parts counted
            // further down.
            win.prepareSplit(source, "1000", 0);
            QVERIFY(win.run("ToolButtonGOS", 1));
            QVERIFY(QFile::exists(dir.filePath("film.mkv.parts.sha256")));
        }
        // Read after the first window is gone, so it is the stored setting that counts and not the
        // state of a check box.
        QCOMPARE(QSettings("Parzello", "Parzello").value("split/checksums").toBool(), true);

        Window win("en_US");
        win.click("ToolButtonEN");
        // With the source gone, its name is free for the result, so the join below meets no file
        // to ask about.
        QFile::remove(source);
        // Without the checksum file this loss would go unnoticed: .dd0001 and .dd0002 have no gap
        // between them. Only the list, which names three parts, shows that one is missing.
        QFile::remove(source + ".dd0003");
        win.surveyFirstPart(source + ".dd0001");
        QCOMPARE(win.text("LabelSUMSK"), "With a checksum file: 3 parts");
        QVERIFY(!joinStartEnabled(*win.w));
        QVERIFY2(findingsLabel(*win.w)->text().startsWith("Part 3 is missing"), qPrintable(findingsLabel(*win.w)->text()));

        // The replacement has the right size but other content. The survey therefore allows Start,
        // and only Check, which reads the parts, can find the damage.
        writeRandomFile(source + ".dd0003", 1000, 9);
        win.surveyFirstPart(source + ".dd0001");
        QVERIFY(joinStartEnabled(*win.w));
        const QStringList before = entriesOf(dir.path());
        // Notices pile up in the fake, so the count is taken before the click and the wait is for
        // one more.
        const qsizetype shown = win.dialogs->messages.size();
        win.click("ButtonCHECK");
        QVERIFY(QTest::qWaitFor([&] { return win.dialogs->messages.size() > shown; }, 20000));
        QCOMPARE(win.last().message.text, "2 of 3 parts are good.");
        QCOMPARE(win.last().message.informative, "Part 3 is damaged.");
        QCOMPARE(control<QProgressBar>(*win.w, "ProgressBar1")->text(), "100 %"); // every part was read
        QCOMPARE(entriesOf(dir.path()), before);

        // A list that is no list: asked, No starts nothing, Yes joins unchecked.
        writeRandomFile(dir.filePath("film.mkv.parts.sha256"), 100, 3);
        win.surveyFirstPart(source + ".dd0001");
        QCOMPARE(win.text("LabelSUMSK"), "The set's checksum file cannot be read or is not one.");
        // The question comes up while the click is still being handled, so its answer has to be
        // queued beforehand.
        win.dialogs->answers.enqueue(DialogPort::Answer::No);
        control<QToolButton>(*win.w, "ToolButtonGOK")->click();
        QVERIFY(win.last().message.text.endsWith("Paste without checking?"));
        QVERIFY(!QFile::exists(source));
        win.dialogs->answers.enqueue(DialogPort::Answer::Yes);
        // Two more notices are expected: the question about the unreadable list and the one that
        // ends the run.
        QVERIFY(win.run("ToolButtonGOK", win.dialogs->messages.size() + 2));
        QVERIFY(QFile::exists(source));
        QVERIFY(win.last().message.informative.isEmpty());
    }

    // Leaving the field or Enter surveys a typed name, result or part, as
    // the dialog does; a name without parts gets a notice naming it, and an
    // empty field nothing.
    void typedNamesSurvey_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        // A count of 0 stands for no set found: Start must then be off and the count label empty
        // or hidden.
        QTest::addColumn<qint64>("count");
        QTest::addColumn<bool>("notice");
        QTest::newRow("result, Tab") << "a.bin" << int(Qt::Key_Tab) << qint64(3) << false;
        QTest::newRow("result, Enter") << "a.bin" << int(Qt::Key_Return) << qint64(3) << false;
        // The part's suffix has to be dropped: the field must show a.bin after the survey, and all
        // three parts are counted, not just those from the third on.
        QTest::newRow("a later part, Tab") << "a.bin.dd0003" << int(Qt::Key_Tab) << qint64(3) << false;
        QTest::newRow("a part, Enter") << "a.bin.dd0001" << int(Qt::Key_Return) << qint64(3) << false;
        QTest::newRow("no parts") << "b.bin" << int(Qt::Key_Tab) << qint64(0) << true;
        QTest::newRow("empty") << "" << int(Qt::Key_Tab) << qint64(0) << false;
    }
    void typedNamesSurvey()
    {
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(qint64, count);
        QFETCH(bool, notice);
        Window win("en_US");
        win.click("ToolButtonEN");
        QTemporaryDir dir;
        const QString base = dir.filePath("a.bin");
        writeSet(base, {100, 100, 30});
        // An empty name is passed on as it is, since joining it to the folder would put the
        // folder's own path into the field.
        const QString name = typed.isEmpty() ? QString() : dir.filePath(typed);
        QVERIFY(typeOnJoinPage(win, name, Qt::Key(key)));
        if (count > 0)
            QVERIFY2(win.text("LabelPRTK").startsWith(QString::number(count) + " file"), qPrintable(win.text("LabelPRTK")));
        else
            QVERIFY(win.text("LabelPRTK").isEmpty() || control<QLabel>(*win.w, "LabelPRTK")->isHidden());
        QCOMPARE(joinStartEnabled(*win.w), count > 0);
        if (count > 0)
            QCOMPARE(win.text("EditFNK"), base);
        QCOMPARE(win.dialogs->messages.size(), notice ? 1 : 0);
        if (notice) {
            QCOMPARE(win.last().message.text, "No parts were found for this name");
            QCOMPARE(win.last().message.informative, name);
        }
        // Leaving the field again asks nothing twice.
        control<QLineEdit>(*win.w, "EditFNK")->setFocus();
        QTest::keyClick(control<QLineEdit>(*win.w, "EditFNK"), Qt::Key_Tab);
        QCOMPARE(win.dialogs->messages.size(), notice ? 1 : 0);
    }

    // A stopped split leaves the old set as it was where there is room for
    // both; the notice says so, the bar shows the stop, and a page switch or
    // a new survey clears the bar.
    void stoppedSplitKeepsTheOldSetAndTheBarItsRun()
    {
        Window win("en_US");
        win.click("ToolButtonEN");
        QTemporaryDir dir;
        const QString source = slowSource(dir, *win.w);
        writeSet(source, {1000, 1000, 10});
        const QStringList before = entriesOf(dir.path());
        win.prepareSplit(source, "100", 1);
        auto* bar = control<QProgressBar>(*win.w, "ProgressBar1");
        // Escape is sent from inside the progress signal, once the bar has reached 2, so the stop
        // surely falls into a run under way. The isRunning() test keeps later changes of the bar
        // from sending Escape to an idle window.
        connect(bar, &QProgressBar::valueChanged, win.w.get(), [&](int value) {
            if (value >= 2 && win.w->isRunning())
                QTest::keyClick(win.w.get(), Qt::Key_Escape);
        });
        win.dialogs->answers.enqueue(DialogPort::Answer::Yes); // replace the old set
        // Two notices: the question about the old set and the one reporting the stop.
        QVERIFY(win.run("ToolButtonGOS", 2));
        QCOMPARE(win.last().message.text, "processing aborted");
        QCOMPARE(win.last().message.informative, "The existing parts are kept unchanged.");
        QCOMPARE(entriesOf(dir.path()), before);
        // The bar falls back to 0 and carries the message in its format, in place of a percentage.
        QCOMPARE(bar->value(), 0);
        QVERIFY(bar->isTextVisible());
        QCOMPARE(bar->format(), "processing aborted");

        control<QTabWidget>(*win.w, "PageControl1")->setCurrentIndex(1);
        QVERIFY(!bar->isTextVisible());
        QCOMPARE(bar->value(), 0);
    }

    // A split whose window is closed (Yes to the question whether to stop
    // it) leaves nothing that could pass for a set.
    void closedSplitLeavesNoHalfSet()
    {
        // Folder and source path outlive the inner block, so the folder is examined after the
        // window has been destroyed.
        QTemporaryDir dir;
        QString source;
        {
            Window win("en_US");
            source = slowSource(dir, *win.w);
            win.prepareSplit(source, "100", 1);
            // Clicked directly instead of through win.run, because the test has to act while the
            // split is still going on.
            control<QToolButton>(*win.w, "ToolButtonGOS")->click();
            QVERIFY(QTest::qWaitFor([&] { return control<QProgressBar>(*win.w, "ProgressBar1")->value() >= 2; }));
            win.dialogs->answers.enqueue(DialogPort::Answer::Yes);
            win.w->close();
            // Nothing is awaited here: close() itself must have ended the run by the time it
            // returns.
            QVERIFY(!win.w->isRunning());
        }
        // Hidden files are listed too, so neither finished parts nor temporary ones may remain
        // beside the source.
        QCOMPARE(entriesOf(dir.path()), QStringList({"big"}));
        QCOMPARE(surveySet(source).count, 0);
    }

    // A finished run's percentage goes once the page shows another set.
    void newSurveyClearsTheBar()
    {
        Window win("en_US");
        QTemporaryDir dir;
        const QString base = dir.filePath("a.bin");
        writeSet(base, {100, 100});
        win.surveyFirstPart(partFileName(base, 1));
        // One notice is enough: no a.bin exists yet, so there is no question about replacing it.
        QVERIFY(win.run("ToolButtonGOK", 1));
        auto* bar = control<QProgressBar>(*win.w, "ProgressBar1");
        QCOMPARE(bar->value(), 100);
        QVERIFY(bar->isTextVisible());
        // Surveying the very same part again is enough to clear the bar; the set need not be a
        // different one.
        win.surveyFirstPart(partFileName(base, 1));
        QVERIFY(!bar->isTextVisible());
        QCOMPARE(bar->value(), 0);
    }
};

// The class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included at
// the end, after the declaration.
QTEST_MAIN(TestWindowSets)
#include "tst_windowsets.moc"
