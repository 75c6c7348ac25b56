// The target folder on each page and the join page's "delete the parts",
// driven through the real window with its dialogs answered by a fake.
#include "WindowFixture.h"
#include "PartSet.h"
#include "Preferences.h"
#include "TestFiles.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Chooses a page's target folder through its "..." and the folder dialog.
void chooseTarget(Window& win, const char* button, const QString& folder)
{
    win.dialogs->chosenFolders.enqueue(folder);
    control<QPushButton>(*win.w, button)->click();
}

// a.bin cut into three parts of 1000, 1000 and 500 bytes in folder, as a split would leave them.
QString writeSet(const QString& folder)
{
    const QString base = QDir(folder).filePath("a.bin");
    writeRandomFile(base + ".whole", 2500);
    const QByteArray whole = readFile(base + ".whole");
    for (int n = 1; n <= 3; ++n) {
        QFile part(partFileName(base, n));
        if (!part.open(QIODevice::WriteOnly) || part.write(whole.mid((n - 1) * 1000, 1000)) < 0)
            qFatal("cannot write a part");
    }
    return base;
}

bool mentions(const FakeDialogs::Shown& shown, const QString& name)
{
    return shown.message.text.contains(name) || shown.message.informative.contains(name) || shown.message.path == name;
}
}

class TestWindowTargets : public QObject {
    Q_OBJECT
private slots:
    // The parts land in the target, nothing beside the source; the finish
    // notice names the target and "Open folder" opens it.
    void splitIntoTarget()
    {
        Window win("en_US");
        QTemporaryDir sourceDir, target;
        const QString source = sourceDir.filePath("a.bin");
        writeRandomFile(source, 2500000);
        chooseTarget(win, "ButtonDIRT", target.path());
        QCOMPARE(win.text("EditDIRT"), QDir::toNativeSeparators(target.path()));
        win.prepareSplit(source, "1", 2);
        win.dialogs->answers.enqueue(DialogPort::Answer::Extra);
        QVERIFY(win.run("ToolButtonGOS", 1));
        QVERIFY(mentions(win.last(), QDir::toNativeSeparators(target.path())));
        QCOMPARE(win.desktop->openedFolders, QStringList{target.path()});
        QCOMPARE(setNames(QDir(target.path()).filePath("a.bin")),
                 QStringList({"a.bin.dd0001", "a.bin.dd0002", "a.bin.dd0003"}));
        QVERIFY(gnuSplit(source, 1048576, target.filePath("gnu.dd")));
        for (int n = 1; n <= 3; ++n)
            QVERIFY(sameContent(partFileName(target.filePath("a.bin"), n), target.filePath("gnu.dd%1").arg(n, 4, 10, QChar('0'))));
        QCOMPARE(folderEntries(sourceDir.path()), QStringList{"a.bin"});
    }

    // The result is written into the target under the name in the field; the
    // overwrite question is about the file there, never the one beside the parts.
    void joinIntoTarget()
    {
        Window win("en_US");
        QTemporaryDir partsDir, target;
        const QString base = writeSet(partsDir.path());
        writeRandomFile(base, 10, 7); // a file beside the parts with the result's name: not asked about
        const QByteArray beside = readFile(base);
        chooseTarget(win, "ButtonDIRK", target.path());
        win.surveyFirstPart(partFileName(base, 1));
        QVERIFY(win.run("ToolButtonGOK", 1));
        QCOMPARE(win.last().message.icon, DialogPort::Icon::Information);
        QVERIFY(mentions(win.last(), QDir::toNativeSeparators(target.path())));
        QVERIFY(sameContent(target.filePath("a.bin"), base + ".whole"));
        QCOMPARE(readFile(base), beside);

        // Now the target holds the result: Start asks about that file.
        writeRandomFile(target.filePath("a.bin"), 5, 9);
        win.dialogs->answers.enqueue(DialogPort::Answer::Yes);
        QVERIFY(win.run("ToolButtonGOK", 3));
        QCOMPARE(win.dialogs->messages[1].message.buttons, DialogPort::Buttons::YesNo);
        QVERIFY(mentions(win.dialogs->messages[1], QDir::toNativeSeparators(target.filePath("a.bin"))));
        QVERIFY(sameContent(target.filePath("a.bin"), base + ".whole"));
        QCOMPARE(readFile(base), beside);
        QCOMPARE(setNames(base).size(), 3);
    }

    // With the box ticked, a good join removes exactly the joined parts; a
    // join that never ran removes nothing.
    void deletePartsAfterJoin_data()
    {
        QTest::addColumn<QString>("inTarget"); // what has the result's name in the target
        QTest::addColumn<bool>("joined");
        QTest::newRow("good join") << "" << true;
        QTest::newRow("replace declined") << "file" << false;
        QTest::newRow("a folder has the result's name") << "folder" << false;
    }
    void deletePartsAfterJoin()
    {
        QFETCH(QString, inTarget);
        QFETCH(bool, joined);
        Window win("en_US");
        QTemporaryDir partsDir, target;
        const QString base = writeSet(partsDir.path());
        writeRandomFile(partFileName(base, 1) + ".txt", 3); // not a part: never deleted
        if (inTarget == "file")
            writeRandomFile(target.filePath("a.bin"), 5);
        if (inTarget == "folder")
            QDir(target.path()).mkdir("a.bin");
        auto* box = control<QCheckBox>(*win.w, "CheckBoxDELK");
        QVERIFY(!box->isChecked());
        box->setChecked(true);
        chooseTarget(win, "ButtonDIRK", target.path());
        win.surveyFirstPart(partFileName(base, 1));
        win.dialogs->answers.enqueue(DialogPort::Answer::No);
        control<QToolButton>(*win.w, "ToolButtonGOK")->click();
        QVERIFY(QTest::qWaitFor([&] { return !win.w->isRunning() && !win.dialogs->messages.isEmpty(); }, 60000));
        QCOMPARE(QFileInfo(target.filePath("a.bin")).isFile() && sameContent(target.filePath("a.bin"), base + ".whole"),
                 joined);
        QCOMPARE(setNames(base).size(), joined ? 0 : 3);
        QVERIFY(QFileInfo::exists(partFileName(base, 1) + ".txt"));
        QVERIFY(QFileInfo::exists(base + ".whole"));
    }

    // A target that is not there, or not a folder: a notice names it at
    // Start, and nothing is written anywhere.
    void missingTarget_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("aFile");
        QTest::newRow("split, missing") << 0 << false;
        QTest::newRow("split, a file") << 0 << true;
        QTest::newRow("join, missing") << 1 << false;
        QTest::newRow("join, a file") << 1 << true;
    }
    void missingTarget()
    {
        QFETCH(int, page);
        QFETCH(bool, aFile);
        Window win("de_DE");
        QTemporaryDir dir;
        const QString target = dir.filePath("stick <b>*?");
        if (aFile)
            writeRandomFile(target, 4);
        const QString base = writeSet(dir.path());
        const QStringList before = folderEntries(dir.path());
        if (page == 0) {
            control<QLineEdit>(*win.w, "EditDIRT")->setText(target);
            win.prepareSplit(base + ".whole", "1", 1);
            win.click("ToolButtonGOS");
        } else {
            win.surveyFirstPart(partFileName(base, 1));
            control<QLineEdit>(*win.w, "EditDIRK")->setText(target);
            win.click("ToolButtonGOK");
        }
        QVERIFY(QTest::qWaitFor([&] { return !win.w->isRunning() && !win.dialogs->messages.isEmpty(); }, 10000));
        QVERIFY(!win.w->isRunning());
        QCOMPARE(win.dialogs->messages.size(), 1);
        QCOMPARE(win.last().message.text, "Der Zielordner existiert nicht oder ist kein Ordner.");
        QCOMPARE(win.last().message.informative, target);
        QCOMPARE(folderEntries(dir.path()), before);
    }

    // Empty fields say where runs write, in the window's language; the
    // fields and the box are remembered per page into the next window.
    void textsAndMemory()
    {
        QTemporaryDir split, join;
        {
            Window win("de_DE");
            QCOMPARE(win.text("EditDIRT"), QString());
            QCOMPARE(control<QLineEdit>(*win.w, "EditDIRT")->placeholderText(), "neben der Quelle");
            QCOMPARE(control<QLineEdit>(*win.w, "EditDIRK")->placeholderText(), "neben den Teilen");
            QCOMPARE(win.text("CheckBoxDELK"), "Teile nach erfolgreichem Kleben löschen");
            QCOMPARE(control<QLabel>(*win.w, "LabelDIRT")->buddy(), control<QWidget>(*win.w, "EditDIRT"));
            QCOMPARE(control<QLabel>(*win.w, "LabelDIRK")->buddy(), control<QWidget>(*win.w, "EditDIRK"));
            win.click("ToolButtonEN");
            QCOMPARE(control<QLineEdit>(*win.w, "EditDIRT")->placeholderText(), "beside the source");
            QCOMPARE(control<QLineEdit>(*win.w, "EditDIRK")->placeholderText(), "beside the parts");
            QCOMPARE(win.text("LabelDIRK"), "target folder");
            QCOMPARE(win.text("CheckBoxDELK"), "Delete the parts after a good paste");
            chooseTarget(win, "ButtonDIRT", split.path());
            chooseTarget(win, "ButtonDIRK", join.path());
            QCOMPARE(win.dialogs->asked, QStringList({"folder: Select target folder", "folder: Select target folder"}));
            control<QCheckBox>(*win.w, "CheckBoxDELK")->setChecked(true);
        }
        ParzelloMain next;
        QCOMPARE(control<QLineEdit>(next, "EditDIRT")->text(), QDir::toNativeSeparators(split.path()));
        QCOMPARE(control<QLineEdit>(next, "EditDIRK")->text(), QDir::toNativeSeparators(join.path()));
        QVERIFY(control<QCheckBox>(next, "CheckBoxDELK")->isChecked());
    }

    // Tab goes from the file field and its "..." to the folder field and its
    // "...", then on as before.
    void tabOrder()
    {
        Window win("en_US");
        const auto after = [&](const char* name) {
            QWidget* next = control<QWidget>(*win.w, name)->nextInFocusChain();
            while (!(next->focusPolicy() & Qt::TabFocus))
                next = next->nextInFocusChain();
            return next;
        };
        QCOMPARE(after("ButtonFNT"), control<QWidget>(*win.w, "EditDIRT"));
        QCOMPARE(after("EditDIRT"), control<QWidget>(*win.w, "ButtonDIRT"));
        QCOMPARE(after("ButtonDIRT"), control<QWidget>(*win.w, "EditMAX"));
        QCOMPARE(after("ButtonFNK"), control<QWidget>(*win.w, "EditDIRK"));
        QCOMPARE(after("EditDIRK"), control<QWidget>(*win.w, "ButtonDIRK"));
        QCOMPARE(after("ButtonDIRK"), control<QWidget>(*win.w, "CheckBoxDELK"));
    }
};

QTEST_MAIN(TestWindowTargets)
#include "tst_windowtargets.moc"
