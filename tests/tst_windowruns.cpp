#include "WindowFixture.h"
#include "FigureTexts.h"
#include "EndSignals.h"
#include "PartSet.h"
#include "SetLock.h"
#include "SplitJob.h"
#include "TestFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <csignal>
#include <unistd.h>

namespace {

// Long enough to be stopped: a 7-byte buffer makes a 4 MB run take a while.
QString slowSource(const QTemporaryDir& dir, ParzelloMain& w)
{
    CopyOptions slow;
    slow.allowKernelCopy = false;
    slow.bufferSize = 7;
    w.setCopyOptions(slow);
    writeRandomFile(dir.filePath("big"), 4000000);
    return dir.filePath("big");
}

void checkIdle(ParzelloMain& w)
{
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(control<QToolButton>(w, "ToolButtonSTOP")->isHidden());
    QVERIFY(control<QLineEdit>(w, "EditFNT")->isEnabled());
    QVERIFY(control<QPushButton>(w, "ButtonFNK")->isEnabled());
}
}

class TestWindowRuns : public QObject {
    Q_OBJECT
private slots:
    void splitThenJoin_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("finished");
        QTest::addColumn<QString>("joined");
        QTest::addColumn<QString>("created");
        QTest::newRow("German") << "de_DE" << "3 Dateien. 2.500.000 Bytes (2,38 MiB)"
                                << "3 Teile zu 1.048.576 Bytes (1,00 MiB), der letzte 402.848 Bytes (393,41 KiB), geschrieben in"
                                << "a.bin mit 2.500.000 Bytes (2,38 MiB) geschrieben in" << "Kleben beendet";
        QTest::newRow("English") << "en_US" << "3 files. 2,500,000 bytes (2.38 MiB)"
                                 << "3 parts of 1,048,576 bytes (1.00 MiB), the last 402,848 bytes (393.41 KiB), written to"
                                 << "a.bin of 2,500,000 bytes (2.38 MiB) written to" << "Paste finished";
    }
    void splitThenJoin()
    {
        QFETCH(QString, locale);
        QFETCH(QString, label);
        QFETCH(QString, finished);
        QFETCH(QString, joined);
        QFETCH(QString, created);
        Window win(locale.toLatin1().constData());
        QTemporaryDir dir;
        const QString source = dir.filePath("a.bin");
        writeRandomFile(source, 2500000);
        win.prepareSplit(source, "1", 2);
        win.dialogs->answers.enqueue(DialogPort::Answer::Extra); // "Open folder"
        QVERIFY(win.run("ToolButtonGOS", 1));
        const QString folder = QDir::toNativeSeparators(dir.path());
        QCOMPARE(win.dialogs->texts(), QStringList({finished}));
        QCOMPARE(win.last().message.path, folder);
        QCOMPARE(win.last().message.icon, DialogPort::Icon::Information);
        QCOMPARE(win.last().message.extraButton, locale == "de_DE" ? "Ordner öffnen" : "Open folder");
        QCOMPARE(win.desktop->openedFolders, QStringList({dir.path()}));
        QCOMPARE(control<QProgressBar>(*win.w, "ProgressBar1")->value(), 100);
        checkIdle(*win.w);
        QVERIFY(gnuSplit(source, 1048576, dir.filePath("gnu.dd")));
        for (int n = 1; n <= 3; ++n)
            QVERIFY(sameContent(partFileName(source, n), partFileName(dir.filePath("gnu"), n)));
        QVERIFY(!QFileInfo::exists(partFileName(source, 4)));

        QFile::copy(source, dir.filePath("original"));
        win.surveyFirstPart(partFileName(source, 1));
        QCOMPARE(control<QLineEdit>(*win.w, "EditFNK")->text(), source);
        QCOMPARE(control<QLabel>(*win.w, "LabelPRTK")->text(), label);
        QVERIFY(control<QToolButton>(*win.w, "ToolButtonGOK")->isEnabled());
        writeRandomFile(source, 10, 3);
        win.dialogs->answers.enqueue(DialogPort::Answer::Yes);
        QVERIFY(win.run("ToolButtonGOK", 3));
        QCOMPARE(win.dialogs->messages[1].message.buttons, DialogPort::Buttons::YesNo);
        QCOMPARE(win.dialogs->messages[1].message.icon, DialogPort::Icon::Warning);
        QCOMPARE(win.last().message.text, joined);
        QCOMPARE(win.last().message.path, folder);
        QCOMPARE(win.last().message.caption, created);
        QCOMPARE(win.desktop->openedFolders.size(), 1); // OK opens nothing
        QVERIFY(sameContent(source, dir.filePath("original")));
        checkIdle(*win.w);
    }

    void overwriteQuestionAnsweredNo()
    {
        Window win("de_DE");
        QTemporaryDir dir;
        const QString result = dir.filePath("a.bin");
        writeRandomFile(result + ".dd0001", 100);
        writeRandomFile(result, 5, 2);
        win.surveyFirstPart(result + ".dd0001");
        win.dialogs->answers.enqueue(DialogPort::Answer::No);
        control<QToolButton>(*win.w, "ToolButtonGOK")->click();
        QVERIFY(!win.w->isRunning());
        QCOMPARE(win.dialogs->messages.size(), 1);
        const auto& asked = win.dialogs->messages.first();
        QCOMPARE(asked.message.text, "Überschreiben?");
        QCOMPARE(asked.message.caption, "Zieldatei existiert bereits");
        QCOMPARE(asked.message.informative.section('\n', 0, 0), result);
        QCOMPARE(asked.texts.yes, "&Ja");
        QCOMPARE(asked.texts.no, "&Nein");
        QCOMPARE(QFileInfo(result).size(), 5);
        QVERIFY(control<QToolButton>(*win.w, "ToolButtonGOK")->isEnabled());
        checkIdle(*win.w);
    }

    // A set with a gap (a.bin.dd0004 beside parts 1 and 2) or a folder under
    // a part's name is shown with the gap, and Start stays disabled: nothing
    // is asked and nothing is written.
    void gapKeepsStartDisabled_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("finding");
        QTest::newRow("gap") << false << "Teil 3 fehlt – so lässt sich der Satz nicht kleben.";
        QTest::newRow("folder") << true << "Teil 2 fehlt, insgesamt fehlen 2 Teile – so lässt sich der Satz nicht kleben.";
    }
    void gapKeepsStartDisabled()
    {
        QFETCH(bool, folder);
        QFETCH(QString, finding);
        Window win("de_DE");
        QTemporaryDir dir;
        const QString result = dir.filePath("a.bin");
        writeRandomFile(result + ".dd0001", 100);
        writeRandomFile(result + ".dd0004", 100, 3);
        if (folder)
            QVERIFY(QDir(dir.path()).mkdir("a.bin.dd0002"));
        else
            writeRandomFile(result + ".dd0002", 100, 4);
        writeRandomFile(result, 5, 2);
        win.surveyFirstPart(result + ".dd0001");
        QCOMPARE(control<QLabel>(*win.w, "LabelSetFindings")->text(), finding);
        QVERIFY(!control<QToolButton>(*win.w, "ToolButtonGOK")->isEnabled());
        control<QToolButton>(*win.w, "ToolButtonGOK")->click();
        QVERIFY(!win.w->isRunning());
        QCOMPARE(win.dialogs->messages.size(), 0);
        QCOMPARE(QFileInfo(result).size(), 5);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".parzello-tmp").size(), 0);
        checkIdle(*win.w);
    }

    // Start surveys the set again: if it is not what the page shows, the
    // page shows what is there now and nothing is joined until the next Start.
    void staleSurveyJoinsNothing_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("set split again") << "split again";
        QTest::newRow("part added") << "part added";
        QTest::newRow("part removed") << "part removed";
        QTest::newRow("same count and total, other sizes") << "sizes";
        QTest::newRow("result field edited") << "field edited";
    }
    void staleSurveyJoinsNothing()
    {
        QFETCH(QString, change);
        Window win("en_US");
        QTemporaryDir dir;
        const QString source = dir.filePath("a.bin");
        writeRandomFile(source, 2500000);
        RunControl run;
        QCOMPARE(splitFile({source, 1048576, {}}, run).parts, 3);
        QVERIFY(QFile::rename(source, dir.filePath("original")));
        win.surveyFirstPart(partFileName(source, 1));

        QString base = source;
        if (change == "split again") {
            QVERIFY(QFile::copy(dir.filePath("original"), source));
            QCOMPARE(splitFile({source, 512000, {}}, run).parts, 5);
            QVERIFY(QFile::remove(source));
        } else if (change == "part added") {
            writeRandomFile(partFileName(source, 4), 1000, 4);
        } else if (change == "part removed") {
            QVERIFY(QFile::remove(partFileName(source, 3)));
        } else if (change == "sizes") {
            QVERIFY(QFile::resize(partFileName(source, 2), 1048576 - 10));
            QFile last(partFileName(source, 3));
            QVERIFY(last.open(QIODevice::Append));
            last.write(QByteArray(10, 'x'));
        } else {
            base = dir.filePath("b.bin");
            writeRandomFile(partFileName(base, 1), 700, 1);
            writeRandomFile(partFileName(base, 2), 300, 2);
            control<QLineEdit>(*win.w, "EditFNK")->setText(base);
        }
        const SetSurvey now = surveySet(base);
        control<QToolButton>(*win.w, "ToolButtonGOK")->click();
        QVERIFY(!win.w->isRunning());
        QCOMPARE(win.dialogs->texts(),
                 QStringList({"The parts have changed since they were chosen. Check the figures and start again."}));
        QCOMPARE(win.last().message.icon, DialogPort::Icon::Information);
        QVERIFY(!QFileInfo::exists(base));
        QCOMPARE(control<QLabel>(*win.w, "LabelPRTK")->text(),
                 QString::number(now.count) + " files. " + sizeText(now.totalSize, Language::English));

        // The second Start joins what the page now shows.
        QVERIFY(win.run("ToolButtonGOK", 2));
        QCOMPARE(win.last().message.caption, "Paste finished");
        QCOMPARE(QFileInfo(base).size(), now.totalSize);
        if (change == "split again")
            QVERIFY(sameContent(base, dir.filePath("original")));
    }

    // Refusals before anything is deleted or written, in the window: what
    // the plan finds at Start is one box and nothing else (no question, no
    // "aborted"); another run on the set is found by the run itself.
    void refusals_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("isSplit");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QStringList>("texts");
        const QString fat = "Parts over 4 GB − 1 byte do not fit on a FAT drive";
        QTest::newRow("split, FAT") << "en_US" << true << "fat" << QStringList({fat});
        QTest::newRow("split, full") << "en_US" << true << "full"
                                     << QStringList({"Not enough free space in the target folder"});
        QTest::newRow("split, full, German") << "de_DE" << true << "full"
                                             << QStringList({"Nicht genug freier Speicher im Zielordner"});
        // Found by the run, before it touched anything: the reason alone.
        QTest::newRow("split, busy") << "en_US" << true << "busy"
                                     << QStringList({"is being processed in another window: 'SET'"});
        QTest::newRow("join, full") << "en_US" << false << "full"
                                    << QStringList({"Not enough free space in the target folder"});
        QTest::newRow("join, busy, German") << "de_DE" << false << "busy"
                                            << QStringList({"wird gerade in einem anderen Fenster bearbeitet: 'SET'"});
    }
    void refusals()
    {
        QFETCH(QString, locale);
        QFETCH(bool, isSplit);
        QFETCH(QString, reason);
        QFETCH(QStringList, texts);
        Window win(locale.toLatin1().constData());
        QTemporaryDir dir;
        const QString base = dir.filePath("a.bin");
        // The old set's blocks count as free for the split: 30 new parts of
        // a block each, less the 3 blocks of the old ones.
        const qint64 size = reason == "fat" ? 6LL << 30 : isSplit && reason == "full" ? 30000 : 3000;
        if (reason == "fat")
            writeSparseFile(base, size);
        else
            writeRandomFile(base, size);
        writeRandomFile(partFileName(base, 1), 1000, 1);
        writeRandomFile(partFileName(base, 2), 1000, 2);
        writeRandomFile(partFileName(base, 3), 1000, 3);
        const QByteArray before = readFile(partFileName(base, 2));
        if (reason == "fat")
            win.w->setVolumes(fakeVolumes(VolumeInfo::Kind::Fat, 1LL << 50));
        if (reason == "full")
            win.w->setVolumes(fakeVolumes(VolumeInfo::Kind::Ordinary, 100));
        HeldSetLock lock;
        if (reason == "busy")
            QCOMPARE(lock.acquire(base), SetLock::Status::Acquired);
        if (isSplit)
            win.prepareSplit(base, reason == "fat" ? "5000" : "1", reason == "fat" ? 2 : 1);
        else
            win.surveyFirstPart(partFileName(base, 1));
        // The join asks before replacing its result, the split before replacing its old set.
        const bool asks = reason == "busy";
        win.dialogs->answers.enqueue(DialogPort::Answer::Yes);
        QVERIFY(win.run(isSplit ? "ToolButtonGOS" : "ToolButtonGOK", texts.size() + (asks ? 1 : 0)));
        QStringList shown = win.dialogs->texts();
        if (asks)
            shown.removeFirst(); // "overwrite?"
        texts.replaceInStrings("SET", base);
        QCOMPARE(shown, texts);
        QCOMPARE(win.dialogs->messages[asks ? 1 : 0].message.icon, DialogPort::Icon::Error);
        // Which file could not be written, where the text does not say.
        const QString folder = QDir::toNativeSeparators(dir.path());
        if (reason == "fat")
            QCOMPARE(win.dialogs->messages[0].message.informative, partFileName(base, 1));
        if (reason == "full")
            QVERIFY2(win.dialogs->messages[0].message.informative.startsWith(folder + (locale == "de_DE" ? "\nBenötigt: " : "\nNeeded: ")),
                     qPrintable(win.dialogs->messages[0].message.informative));
        QCOMPARE(surveySet(base).count, 3);
        QCOMPARE(readFile(partFileName(base, 2)), before);
        QCOMPARE(QFileInfo(base).size(), size);
        checkIdle(*win.w);
    }

    // A part or the source that changes during a run fails it.
    void changedDuringRun_data()
    {
        QTest::addColumn<bool>("isSplit");
        QTest::newRow("split") << true;
        QTest::newRow("join") << false;
    }
    void changedDuringRun()
    {
        QFETCH(bool, isSplit);
        Window win("en_US");
        QTemporaryDir dir;
        const QString source = slowSource(dir, *win.w);
        const QString changing = isSplit ? source : partFileName(source, 2);
        if (isSplit) {
            win.prepareSplit(source, "1000", 1);
        } else {
            RunControl run;
            QCOMPARE(splitFile({source, 1500000, {}}, run).parts, 3);
            QVERIFY(QFile::remove(source));
            win.surveyFirstPart(partFileName(source, 1));
        }
        connect(control<QProgressBar>(*win.w, "ProgressBar1"), &QProgressBar::valueChanged, win.w.get(),
                [&](int value) {
                    if (value == 1) {
                        QFile file(changing);
                        QVERIFY(file.open(QIODevice::Append));
                        file.write("more");
                    }
                });
        QVERIFY(win.run(isSplit ? "ToolButtonGOS" : "ToolButtonGOK", isSplit ? 2 : 1));
        QStringList expected = {"changed while being processed: '" + changing + "'"};
        if (isSplit)
            expected << "processing aborted";
        QCOMPARE(win.dialogs->texts(), expected);
        QCOMPARE(win.dialogs->messages.first().message.icon, DialogPort::Icon::Error);
        if (!isSplit) {
            QVERIFY(!QFileInfo::exists(source));
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
        }
        checkIdle(*win.w);
    }

    void cancelledSurveyKeepsThePreviousOne()
    {
        Window win("en_US");
        QTemporaryDir dir;
        writeRandomFile(dir.filePath("a.bin.dd0001"), 100);
        win.surveyFirstPart(dir.filePath("a.bin.dd0001"));
        const QString label = control<QLabel>(*win.w, "LabelPRTK")->text();
        control<QPushButton>(*win.w, "ButtonFNK")->click(); // the fake cancels
        QCOMPARE(control<QLabel>(*win.w, "LabelPRTK")->text(), label);
        QCOMPARE(control<QLabel>(*win.w, "LabelPRTK")->text(), "1 file. 100 bytes");
        QVERIFY(control<QToolButton>(*win.w, "ToolButtonGOK")->isEnabled());
    }

    // The split page's analysis never changes the join page's figures.
    void pagesKeepTheirOwnFigures()
    {
        Window win("en_US");
        QTemporaryDir dir;
        writeRandomFile(dir.filePath("a.bin.dd0001"), 100);
        win.surveyFirstPart(dir.filePath("a.bin.dd0001"));
        writeRandomFile(dir.filePath("other"), 5000);
        win.prepareSplit(dir.filePath("other"), "1", 1);
        QCOMPARE(control<QLabel>(*win.w, "LabelPRTK")->text(), "1 file. 100 bytes");
        QCOMPARE(win.text("LabelFS"), "5,000 bytes (4.88 KiB)");
        QCOMPARE(win.text("LabelPRTT"), "5 files");
    }

    // An old entry that cannot go is found at Start: one box naming it.
    void undeletableOldPart()
    {
        Window win("en_US");
        QTemporaryDir dir;
        const QString source = dir.filePath("a.bin");
        writeRandomFile(source, 3000);
        QVERIFY(QDir(dir.path()).mkpath("a.bin.dd0002/x"));
        win.prepareSplit(source, "1", 1);
        QVERIFY(win.run("ToolButtonGOS", 1));
        QCOMPARE(win.dialogs->texts(),
                 QStringList({"An entry under a part's name cannot be replaced or removed by you; nothing was written."}));
        QCOMPARE(win.dialogs->messages[0].message.informative, partFileName(source, 2));
        QCOMPARE(win.dialogs->messages[0].message.icon, DialogPort::Icon::Error);
        QVERIFY(!QFileInfo::exists(partFileName(source, 1)));
        checkIdle(*win.w);
    }

    // Start pressed right after typing a new name splits that file with the
    // part size shown on the page.
    void startRightAfterTypingANewName()
    {
        Window win("en_US");
        QTemporaryDir dir;
        writeRandomFile(dir.filePath("first"), 2500000);
        writeRandomFile(dir.filePath("second"), 5000000);
        win.prepareSplit(dir.filePath("first"), "1", 2);
        control<QLineEdit>(*win.w, "EditFNT")->setText(dir.filePath("second"));
        QVERIFY(win.run("ToolButtonGOS", 1));
        QCOMPARE(win.dialogs->texts().size(), 1);
        QVERIFY(win.last().message.text.startsWith("5 parts of 1,048,576 bytes"));
        QCOMPARE(surveySet(dir.filePath("second")).count, 5);
        QCOMPARE(surveySet(dir.filePath("first")).count, 0);
        QCOMPARE(control<QLabel>(*win.w, "LabelPRTT")->text(), "5 files");
    }

    // The source changed size since the page measured it: Start shows the
    // new figures with the user's part size and starts nothing, so an old
    // set is never deleted for a count the page did not show (an emptied
    // source would have left no parts at all).
    void sourceChangedSinceAnalysis_data()
    {
        QTest::addColumn<qint64>("newSize");
        QTest::addColumn<QString>("count");
        QTest::newRow("emptied") << qint64(0) << "0 files";
        QTest::newRow("grown") << qint64(5000000) << "5 files";
    }
    void sourceChangedSinceAnalysis()
    {
        QFETCH(qint64, newSize);
        QFETCH(QString, count);
        Window win("en_US");
        QTemporaryDir dir;
        const QString source = dir.filePath("a.bin");
        writeRandomFile(source, 2500000);
        RunControl run;
        QCOMPARE(splitFile({source, 1000000, {}}, run).parts, 3);
        win.prepareSplit(source, "1.000", 1);
        QCOMPARE(control<QLabel>(*win.w, "LabelPRTT")->text(), "3 files");
        QVERIFY(QFile::resize(source, newSize));

        control<QToolButton>(*win.w, "ToolButtonGOS")->click();
        QVERIFY(!win.w->isRunning());
        QCOMPARE(win.dialogs->texts(),
                 QStringList({"The file has changed since it was chosen. Check the figures and start again."}));
        QCOMPARE(win.last().message.icon, DialogPort::Icon::Information);
        QCOMPARE(surveySet(source).count, 3);
        QCOMPARE(control<QLabel>(*win.w, "LabelPRTT")->text(), count);
        QCOMPARE(control<QLineEdit>(*win.w, "EditMAX")->text(), "1.000");
        QCOMPARE(win.startEnabled(), newSize > 0);
        if (newSize > 0) { // the second Start splits what the page now shows, once the old set may go
            win.dialogs->answers.enqueue(DialogPort::Answer::Yes);
            QVERIFY(win.run("ToolButtonGOS", 3));
            QCOMPARE(win.last().message.caption, "Cut finished");
            QCOMPARE(surveySet(source).count, 5);
        }
    }

    void stopWithEscape()
    {
        Window win("en_US");
        QTemporaryDir dir;
        const QString source = slowSource(dir, *win.w);
        win.prepareSplit(source, "100", 1);
        auto* bar = control<QProgressBar>(*win.w, "ProgressBar1");
        connect(bar, &QProgressBar::valueChanged, win.w.get(), [&](int value) {
            if (value >= 1 && win.w->isRunning()) {
                QVERIFY(control<QToolButton>(*win.w, "ToolButtonSTOP")->isVisible());
                QVERIFY(!control<QToolButton>(*win.w, "ToolButtonGOS")->isEnabled());
                QVERIFY(!control<QLineEdit>(*win.w, "EditMAX")->isEnabled());
                QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
                QTest::keyClick(win.w.get(), Qt::Key_Escape);
            }
        });
        QVERIFY(win.run("ToolButtonGOS", 1));
        QCOMPARE(win.dialogs->texts(), QStringList({"processing aborted"}));
        QVERIFY(surveySet(source).count < 20);
        checkIdle(*win.w);
    }

    // Closing the window mid-run (its Close button, or the title bar's)
    // asks first, No being the default. No keeps the run going: Stop still
    // stops it. Yes stops it as Stop does, waits for it, and closes with no
    // other notice: no part is written after the window is gone.
    void closeDuringRun_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("closeButton");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        const QString german = "Es läuft noch ein Vorgang. Anhalten und Parzello schließen?";
        const QString english = "A run is still in progress. Stop it and close Parzello?";
        QTest::newRow("No, German") << "de_DE" << true << int(DialogPort::Answer::No) << german;
        QTest::newRow("Yes, German") << "de_DE" << false << int(DialogPort::Answer::Yes) << german;
        QTest::newRow("No, English") << "en_US" << false << int(DialogPort::Answer::No) << english;
        QTest::newRow("Yes, English") << "en_US" << true << int(DialogPort::Answer::Yes) << english;
    }
    void closeDuringRun()
    {
        QFETCH(QString, locale);
        QFETCH(bool, closeButton);
        QFETCH(int, answer);
        QFETCH(QString, question);
        Window win(locale.toLatin1().constData());
        QTemporaryDir dir;
        const QString source = slowSource(dir, *win.w);
        win.prepareSplit(source, "100", 1);
        auto* bar = control<QProgressBar>(*win.w, "ProgressBar1");
        control<QToolButton>(*win.w, "ToolButtonGOS")->click();
        QVERIFY(win.w->isRunning());
        QTRY_VERIFY(bar->value() >= 1);
        win.dialogs->answers.enqueue(DialogPort::Answer(answer));
        if (closeButton)
            win.click("ToolButtonEND");
        else
            win.w->close();
        QCOMPARE(win.dialogs->messages.size(), 1);
        const Notice asked = win.last().message;
        QCOMPARE(asked.text, question);
        QCOMPARE(asked.buttons, Notice::Buttons::YesNo);
        QCOMPARE(asked.defaultButton, Notice::DefaultButton::No);
        QVERIFY(!asked.caption.isEmpty() && !asked.informative.isEmpty());

        if (DialogPort::Answer(answer) == DialogPort::Answer::No) {
            QVERIFY(win.w->isVisible());
            QVERIFY(win.w->isRunning());
            const int reached = bar->value();
            QTRY_VERIFY(bar->value() > reached); // still copying
            QVERIFY(win.run("ToolButtonSTOP", 2));
            QCOMPARE(win.last().message.text, locale == "de_DE" ? "Bearbeitung abgebrochen" : "processing aborted");
            QCOMPARE(surveySet(source).count, 0);
            checkIdle(*win.w);
            return;
        }
        QVERIFY(!win.w->isVisible());
        QVERIFY(!win.w->isRunning());
        QCOMPARE(surveySet(source).count, 0); // a stopped split leaves no parts
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden) == QStringList{"big"});
        QTest::qWait(200);
        QCOMPARE(win.dialogs->messages.size(), 1);
        QVERIFY(!QApplication::overrideCursor());
    }

    // A run that ends while the close question is open says so after it is
    // answered, not on top of it; the answer then decides about the window.
    void runEndsWhileAskedToClose_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << int(DialogPort::Answer::No);
        QTest::newRow("Yes") << int(DialogPort::Answer::Yes);
    }
    void runEndsWhileAskedToClose()
    {
        QFETCH(int, answer);
        struct WaitingDialogs : FakeDialogs {
            ParzelloMain* window = nullptr;
            int endsSeenWhileAsked = -1;
            Answer showMessage(QWidget* parent, const Message& message, const ButtonTexts& texts) override
            {
                if (message.buttons == Buttons::YesNo) {
                    const qsizetype before = messages.size();
                    // The run's end arrives as the user reads the question.
                    QTest::qWaitFor([this] { return !window->isRunning(); }, 20000);
                    QTest::qWait(50);
                    endsSeenWhileAsked = int(messages.size() - before);
                }
                return FakeDialogs::showMessage(parent, message, texts);
            }
        };
        Window win("en_US");
        auto waiting = std::make_unique<WaitingDialogs>();
        WaitingDialogs* dialogs = waiting.get();
        dialogs->window = win.w.get();
        win.w->setDialogPort(std::move(waiting));
        win.dialogs = dialogs;
        QTemporaryDir dir;
        CopyOptions slow;
        slow.allowKernelCopy = false;
        slow.bufferSize = 4096;
        win.w->setCopyOptions(slow);
        writeRandomFile(dir.filePath("a.bin"), 3000000);
        win.prepareSplit(dir.filePath("a.bin"), "500", 1);
        control<QToolButton>(*win.w, "ToolButtonGOS")->click();
        QVERIFY(win.w->isRunning());
        dialogs->answers.enqueue(DialogPort::Answer(answer));
        win.w->close();
        QCOMPARE(dialogs->endsSeenWhileAsked, 0);
        QCOMPARE(dialogs->messages.size(), 2);
        QVERIFY(dialogs->messages[1].message.text.startsWith("6 parts of 512,000 bytes"));
        QCOMPARE(surveySet(dir.filePath("a.bin")).count, 6);
        QCOMPARE(win.w->isVisible(), DialogPort::Answer(answer) == DialogPort::Answer::No);
        QVERIFY(!QApplication::overrideCursor());
    }

    // Ended by a signal (logging out, kill, Ctrl+C) during a join: the run
    // stops as on Close, leaving neither its temporary nor its lock file.
    void endSignalDuringJoin_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void endSignalDuringJoin()
    {
        QFETCH(int, signal);
        // Without a handler the signal would end the test program itself.
        if (ranInChild())
            return;
        Window win("en_US");
        QTemporaryDir dir;
        const QString source = slowSource(dir, *win.w);
        QVERIFY(QFile::copy(source, partFileName(source, 1)));
        QVERIFY(QFile::remove(source));
        win.surveyFirstPart(partFileName(source, 1));
        closeWindowsOnEndSignals();
        control<QToolButton>(*win.w, "ToolButtonGOK")->click();
        QVERIFY(win.w->isRunning());
        const auto litter = [&] {
            return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("^\\."));
        };
        QVERIFY(QTest::qWaitFor([&] { return litter().size() == 2; }, 10000));
        ::kill(::getpid(), signal);
        QVERIFY(QTest::qWaitFor([&] { return !win.w->isVisible(); }, 10000));
        QVERIFY(!win.w->isRunning());
        QCOMPARE(litter(), QStringList());
        QVERIFY(!QFileInfo::exists(source));
        QCOMPARE(win.dialogs->messages.size(), 0);
    }
};

QTEST_MAIN(TestWindowRuns)
#include "tst_windowruns.moc"
