#include "WindowFixture.h"
#include "PartSet.h"
#include "TestFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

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
        QTest::addColumn<QString>("created");
        QTest::newRow("German") << "de_DE" << "3 Dateien. 2.500.000Bytes" << "Bearbeitung beendet" << "angelegt";
        QTest::newRow("English") << "en_US" << "3 Files.2,500,000Bytes" << "processing finished" << "created";
    }
    void splitThenJoin()
    {
        QFETCH(QString, locale);
        QFETCH(QString, label);
        QFETCH(QString, finished);
        QFETCH(QString, created);
        Window win(locale.toLatin1().constData());
        QTemporaryDir dir;
        const QString source = dir.filePath("a.bin");
        writeRandomFile(source, 2500000);
        win.prepareSplit(source, "1", 2);
        QVERIFY(win.run("ToolButtonGOS", 1));
        QCOMPARE(win.dialogs->texts(), QStringList({finished}));
        QCOMPARE(win.last().message.icon, DialogPort::Icon::Information);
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
        QVERIFY(win.run("ToolButtonGOK", 3));
        QCOMPARE(win.dialogs->messages[1].message.buttons, DialogPort::Buttons::YesNo);
        QCOMPARE(win.dialogs->messages[1].message.icon, DialogPort::Icon::Warning);
        QCOMPARE(win.last().message.text, source);
        QCOMPARE(win.last().message.caption, created);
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
        QCOMPARE(asked.message.caption, "Zieldatei existert bereits");
        QCOMPARE(asked.message.informative, result);
        QCOMPARE(asked.texts.yes, "&Ja");
        QCOMPARE(asked.texts.no, "&Nein");
        QCOMPARE(QFileInfo(result).size(), 5);
        QVERIFY(control<QToolButton>(*win.w, "ToolButtonGOK")->isEnabled());
        checkIdle(*win.w);
    }

    void partRemovedAfterSurvey()
    {
        Window win("de_DE");
        QTemporaryDir dir;
        const QString result = dir.filePath("a.bin");
        for (int n = 1; n <= 3; ++n)
            writeRandomFile(partFileName(result, n), 1000, n);
        win.surveyFirstPart(partFileName(result, 1));
        QFile::remove(partFileName(result, 2));
        QVERIFY(win.run("ToolButtonGOK", 1));
        QCOMPARE(win.last().message.text, "beim Öffnen der Datei '" + partFileName(result, 2) + "'");
        QCOMPARE(win.last().message.caption, "Fehler 2");
        QCOMPARE(win.last().message.icon, DialogPort::Icon::Error);
        QVERIFY(!QFileInfo::exists(result));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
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
        QCOMPARE(win.w->joinState().PartCount, 1);
        QCOMPARE(win.w->joinState().TotalSize, 100);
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
        QCOMPARE(win.w->joinState().TotalSize, 100);
        QCOMPARE(win.w->splitState().TotalSize, 5000);
        QCOMPARE(win.w->splitState().PartCount, 5);
    }

    void undeletableOldPart()
    {
        Window win("en_US");
        QTemporaryDir dir;
        const QString source = dir.filePath("a.bin");
        writeRandomFile(source, 3000);
        QVERIFY(QDir(dir.path()).mkpath("a.bin.dd0002/x"));
        win.prepareSplit(source, "1", 1);
        QVERIFY(win.run("ToolButtonGOS", 2));
        QCOMPARE(win.dialogs->texts(),
                 QStringList({"deleting existing result files\n" + partFileName(source, 2), "processing aborted"}));
        QCOMPARE(win.dialogs->messages[0].message.caption, "ERROR");
        QCOMPARE(win.dialogs->messages[1].message.icon, DialogPort::Icon::Warning);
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
        QCOMPARE(win.dialogs->texts(), QStringList({"processing finished"}));
        QCOMPARE(surveySet(dir.filePath("second")).count, 5);
        QCOMPARE(surveySet(dir.filePath("first")).count, 0);
        QCOMPARE(control<QLabel>(*win.w, "LabelPRTT")->text(), "5  files");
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

    // Closing the window stops the run and waits for it: no notice, and no
    // part is written after the window is gone.
    void closeDuringRun()
    {
        Window win("en_US");
        QTemporaryDir dir;
        const QString source = slowSource(dir, *win.w);
        win.prepareSplit(source, "100", 1);
        control<QToolButton>(*win.w, "ToolButtonGOS")->click();
        QVERIFY(win.w->isRunning());
        win.w->close();
        QVERIFY(!win.w->isRunning());
        const qint64 parts = surveySet(source).count;
        QTest::qWait(200);
        QCOMPARE(surveySet(source).count, parts);
        QVERIFY(parts < 20);
        QCOMPARE(win.dialogs->messages.size(), 0);
        QVERIFY(!QApplication::overrideCursor());
    }
};

QTEST_MAIN(TestWindowRuns)
#include "tst_windowruns.moc"
