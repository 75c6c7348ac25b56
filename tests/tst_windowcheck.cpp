// The join page's Check runs as a split or join does: the progress bar and
// Stop (or Esc) are its, the window is locked while it reads, it holds the
// set so no other run touches it, and closing the window during it asks.
#include "WindowFixture.h"
#include "ChecksumFile.h"
#include "PartSet.h"
#include "SetLock.h"
#include "TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {
// Eight parts of 1 GiB without blocks, listed with digests none of them has:
// reading them takes seconds, long enough to stop, and a Check that is not
// stopped finds every part damaged.
QString writeLargeListedSet(const QTemporaryDir& dir)
{
    const QString base = dir.filePath("film.mkv");
    ChecksumList list;
    for (int n = 1; n <= 8; ++n) {
        writeSparseFile(partFileName(base, n), 1LL << 30);
        list.parts << QByteArray(32, char(n));
    }
    QFile file(base + ".parts.sha256");
    if (file.open(QIODevice::WriteOnly))
        file.write(checksumFileText("film.mkv", list));
    return base;
}

// A window with that set surveyed on the join page.
void showSet(Window& win, const QString& base)
{
    win.surveyFirstPart(partFileName(base, 1));
    QVERIFY(control<QPushButton>(*win.w, "ButtonCHECK")->isVisible());
}

QProgressBar* bar(Window& win)
{
    return control<QProgressBar>(*win.w, "ProgressBar1");
}

// Everything the user could change while the Check reads is locked.
void checkLocked(Window& win)
{
    QVERIFY(win.w->isRunning());
    QVERIFY(control<QToolButton>(*win.w, "ToolButtonSTOP")->isVisible());
    QVERIFY(!control<QToolButton>(*win.w, "ToolButtonGOK")->isEnabled());
    for (const char* name : {"EditFNK", "ButtonFNK", "ButtonDIRK", "ButtonCHECK"})
        QVERIFY2(!control<QWidget>(*win.w, name)->isEnabled(), name);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

void checkIdle(Window& win)
{
    QVERIFY(!win.w->isRunning());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(control<QToolButton>(*win.w, "ToolButtonSTOP")->isHidden());
    for (const char* name : {"EditFNK", "ButtonFNK", "ButtonCHECK"})
        QVERIFY2(control<QWidget>(*win.w, name)->isEnabled(), name);
    QVERIFY(control<QToolButton>(*win.w, "ToolButtonGOK")->isEnabled());
}

// Clicks Check and waits until it has ended and its last message is shown.
bool runCheck(Window& win, int messages)
{
    win.click("ButtonCHECK");
    return QTest::qWaitFor([&] { return !win.w->isRunning() && win.dialogs->messages.size() >= messages; }, 60000);
}

QStringList folderNames(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}
}

class TestWindowCheck : public QObject {
    Q_OBJECT
private slots:
    // Stop and Esc end a Check in its middle: one notice says so, the bar
    // says it was aborted, and the window is the user's again.
    void stopped_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("escape");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("barText");
        QTest::newRow("Stop, English") << "en_US" << false << "Check stopped." << "processing aborted";
        QTest::newRow("Esc, German") << "de_DE" << true << "Prüfung abgebrochen." << "Bearbeitung abgebrochen";
    }
    void stopped()
    {
        QFETCH(QString, locale);
        QFETCH(bool, escape);
        QFETCH(QString, notice);
        QFETCH(QString, barText);
        Window win(locale.toLatin1().constData());
        QTemporaryDir dir;
        const QString base = writeLargeListedSet(dir);
        showSet(win, base);
        const QStringList before = folderNames(dir.path());
        bool lockedWhileReading = false;
        connect(bar(win), &QProgressBar::valueChanged, win.w.get(), [&](int value) {
            if (value < 1 || !win.w->isRunning() || lockedWhileReading)
                return;
            checkLocked(win);
            lockedWhileReading = !QTest::currentTestFailed();
            if (escape)
                QTest::keyClick(win.w.get(), Qt::Key_Escape);
            else
                win.click("ToolButtonSTOP");
        });
        QVERIFY(runCheck(win, 1));
        QVERIFY(lockedWhileReading);
        QCOMPARE(win.dialogs->texts(), QStringList({notice}));
        QCOMPARE(win.last().message.icon, DialogPort::Icon::Warning);
        QCOMPARE(bar(win)->text(), barText);
        QCOMPARE(folderNames(dir.path()), before);
        checkIdle(win);
    }

    // The Check holds the set as a join does: another run on it refuses the
    // Check with the refusal a join gets, and while the Check reads, a split
    // or join of the set elsewhere is refused.
    void refusedWhileTheSetIsInUse()
    {
        Window win("en_US");
        QTemporaryDir dir;
        const QString base = writeLargeListedSet(dir);
        showSet(win, base);
        {
            HeldSetLock otherRun;
            QCOMPARE(otherRun.acquire(base), SetLock::Status::Acquired);
            QVERIFY(runCheck(win, 1));
        }
        QCOMPARE(win.dialogs->texts(), QStringList({"is being processed in another window: '" + base + "'"}));
        QCOMPARE(win.last().message.icon, DialogPort::Icon::Error);
        QVERIFY(!bar(win)->isTextVisible());
        checkIdle(win);

        // A file of the set's name, which a split would cut into new parts
        // and a join would replace.
        writeRandomFile(base, 1000);
        const QStringList before = folderNames(dir.path());
        bool triedMeanwhile = false;
        RunResult splitMeanwhile, joinMeanwhile;
        connect(bar(win), &QProgressBar::valueChanged, win.w.get(), [&](int value) {
            if (value < 1 || !win.w->isRunning() || triedMeanwhile)
                return;
            triedMeanwhile = true;
            splitMeanwhile = runSplit(base, 100);
            joinMeanwhile = runJoin(base);
            win.click("ToolButtonSTOP");
        });
        QVERIFY(runCheck(win, 2));
        QVERIFY(triedMeanwhile);
        QCOMPARE(splitMeanwhile.failure, RunResult::InUse);
        QCOMPARE(joinMeanwhile.failure, RunResult::InUse);
        QCOMPARE(folderNames(dir.path()), before);
        QCOMPARE(QFileInfo(base).size(), 1000);
        checkIdle(win);
    }

    // Closing the window during a Check asks as during a run: No keeps it
    // reading (Stop still ends it), Yes stops it and closes with no other
    // notice and no lock file left.
    void closeDuringCheck_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << int(DialogPort::Answer::No);
        QTest::newRow("Yes") << int(DialogPort::Answer::Yes);
    }
    void closeDuringCheck()
    {
        QFETCH(int, answer);
        Window win("en_US");
        QTemporaryDir dir;
        const QString base = writeLargeListedSet(dir);
        showSet(win, base);
        const QStringList before = folderNames(dir.path());
        win.click("ButtonCHECK");
        QVERIFY(win.w->isRunning());
        QTRY_VERIFY(bar(win)->value() >= 1);
        win.dialogs->answers.enqueue(DialogPort::Answer(answer));
        win.click("ToolButtonEND");
        QCOMPARE(win.dialogs->texts(), QStringList({"A run is still in progress. Stop it and close Parzello?"}));
        QCOMPARE(win.last().message.defaultButton, Notice::DefaultButton::No);
        if (DialogPort::Answer(answer) == DialogPort::Answer::No) {
            QVERIFY(win.w->isVisible());
            QVERIFY(win.w->isRunning());
            QVERIFY(win.run("ToolButtonSTOP", 2));
            QCOMPARE(win.last().message.text, "Check stopped.");
            checkIdle(win);
        } else {
            QVERIFY(!win.w->isVisible());
            QVERIFY(!win.w->isRunning());
            QTest::qWait(200);
            QCOMPARE(win.dialogs->messages.size(), 1);
            QVERIFY(!QApplication::overrideCursor());
        }
        QCOMPARE(folderNames(dir.path()), before);
    }
};

QTEST_MAIN(TestWindowCheck)
#include "tst_windowcheck.moc"
