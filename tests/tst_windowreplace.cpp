// What the window says around a run, driven through the real window with
// its dialogs answered by a fake: the question before a split replaces a
// set, a refusal as one box, the finish notices, and the join page's
// caution for a set of equal parts.
#include "WindowFixture.h"
#include "PartSet.h"
#include "SetLock.h"
#include "TestFiles.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {
// The old set: two parts of 40,000 bytes, each its own bytes; removing
// them frees blocks on any file system.
void writeOldSet(const QString& base)
{
    writeRandomFile(partFileName(base, 1), 40000, 41);
    writeRandomFile(partFileName(base, 2), 40000, 42);
}

QStringList contentsOf(const QString& base)
{
    QStringList all;
    for (const QString& name : setNames(base))
        all << name + u'=' + QString::fromLatin1(readFile(QFileInfo(base).dir().filePath(name)).toHex());
    return all;
}

bool progressShown(ParzelloMain& w)
{
    return control<QProgressBar>(w, "ProgressBar1")->isTextVisible();
}
}

class TestWindowReplace : public QObject {
    Q_OBJECT
private slots:
    // Start over a set of the source's name asks first; the default answer
    // (Enter, Esc) keeps the old set byte for byte and starts nothing, Yes
    // replaces it. Where both sets do not fit, the question warns that the
    // old set goes first.
    void questionBeforeReplacing_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("room");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("stays");
        QTest::newRow("German, No") << "de_DE" << true << false << "Die vorhandenen Teile durch die neuen ersetzen?"
                                    << "2 Teile in diesem Ordner, zusammen 80.000 Bytes (78,13 KiB), zuletzt geändert ";
        QTest::newRow("English, Yes") << "en_US" << true << true << "Replace the existing parts with the new ones?"
                                      << "2 parts in this folder, 80,000 bytes (78.13 KiB) in all, last modified ";
        QTest::newRow("English, no room, No") << "en_US" << false << false
                                              << "Replace the existing parts with the new ones?"
                                              << "2 parts in this folder, 80,000 bytes (78.13 KiB) in all, last modified ";
        QTest::newRow("German, no room, Yes") << "de_DE" << false << true
                                              << "Die vorhandenen Teile durch die neuen ersetzen?"
                                              << "2 Teile in diesem Ordner, zusammen 80.000 Bytes (78,13 KiB), zuletzt geändert ";
    }
    void questionBeforeReplacing()
    {
        QFETCH(QString, locale);
        QFETCH(bool, room);
        QFETCH(bool, yes);
        QFETCH(QString, question);
        QFETCH(QString, stays);
        const bool german = locale == "de_DE";
        Window win(locale.toLatin1().constData());
        QTemporaryDir dir;
        const QString source = dir.filePath("a.bin");
        writeRandomFile(source, 3000);
        writeOldSet(source);
        const QStringList before = contentsOf(source);
        // 3 new parts take 3 blocks of 4096; only deleting the old ones makes room.
        if (!room)
            win.w->setVolumes(fakeVolumes(VolumeInfo::Kind::Ordinary, 5000));
        win.prepareSplit(source, "1000", 0);
        if (yes)
            win.dialogs->answers.enqueue(DialogPort::Answer::Yes);
        control<QToolButton>(*win.w, "ToolButtonGOS")->click();
        QVERIFY(QTest::qWaitFor([&] { return !win.w->isRunning(); }, 60000));

        QVERIFY(!win.dialogs->messages.isEmpty());
        const Notice& asked = win.dialogs->messages.first().message;
        QCOMPARE(asked.text, question);
        QCOMPARE(asked.caption, german ? "Teile existieren bereits" : "Parts already exist");
        QCOMPARE(asked.buttons, DialogPort::Buttons::YesNo);
        QCOMPARE(asked.defaultButton, Notice::DefaultButton::No);
        QCOMPARE(asked.path, QDir::toNativeSeparators(dir.path()));
        QVERIFY2(asked.informative.startsWith(stays), qPrintable(asked.informative));
        const QString kept = german ? "Die alten Teile bleiben erhalten, bis die neuen vollständig geschrieben sind."
                                    : "The old parts stay until the new ones are completely written.";
        const QString warning = german ? "Achtung: Für beide Sätze ist kein Platz." : "Caution: there is no room for both sets.";
        QVERIFY2(room ? asked.informative.endsWith(kept) : asked.informative.contains(warning),
                 qPrintable(asked.informative));
        QCOMPARE(asked.icon, DialogPort::Icon::Warning);
        QCOMPARE(win.dialogs->messages.first().texts.no, german ? "&Nein" : "&No");

        if (!yes) {
            QCOMPARE(win.dialogs->messages.size(), 1);
            QCOMPARE(contentsOf(source), before);
            QVERIFY(!progressShown(*win.w));
            QVERIFY(win.startEnabled());
            return;
        }
        QVERIFY(QTest::qWaitFor([&] { return win.dialogs->messages.size() == 2; }, 60000));
        QCOMPARE(win.last().message.caption, german ? "Schneiden beendet" : "Cut finished");
        QCOMPARE(setNames(source), QStringList({"a.bin.dd0001", "a.bin.dd0002", "a.bin.dd0003"}));
        QByteArray joined;
        for (int n = 1; n <= 3; ++n)
            joined += readFile(partFileName(source, n));
        QCOMPARE(joined, readFile(source));
    }

    // A refusal at Start, or by the run before it wrote anything, is one
    // box; it names the target folder and, for space, what is needed and
    // what is free. The progress line shows no run.
    void refusalIsOneBox_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("below");
        QTest::newRow("full, English") << "en_US" << "full" << "Not enough free space in the target folder"
                                       << "TARGET\nNeeded: 12,288 bytes (12.00 KiB), free: 100 bytes";
        QTest::newRow("full, German") << "de_DE" << "full" << "Nicht genug freier Speicher im Zielordner"
                                      << "TARGET\nBenötigt: 12.288 Bytes (12,00 KiB), frei: 100 Bytes";
        QTest::newRow("in use, English") << "en_US" << "busy" << "is being processed in another window: 'SOURCE'"
                                         << "";
    }
    void refusalIsOneBox()
    {
        QFETCH(QString, locale);
        QFETCH(QString, reason);
        QFETCH(QString, text);
        QFETCH(QString, below);
        Window win(locale.toLatin1().constData());
        QTemporaryDir sourceDir, target;
        const QString source = sourceDir.filePath("a.bin");
        writeRandomFile(source, 3000);
        // A run before: its "100 %" must not stand for the refused one.
        win.prepareSplit(source, "1000", 0);
        QVERIFY(win.run("ToolButtonGOS", 1));
        QVERIFY(progressShown(*win.w));
        win.dialogs->messages.clear();

        control<QLineEdit>(*win.w, "EditDIRT")->setText(target.path());
        HeldSetLock lock;
        if (reason == "busy")
            QCOMPARE(lock.acquire(target.filePath("a.bin")), SetLock::Status::Acquired);
        else
            win.w->setVolumes(fakeVolumes(VolumeInfo::Kind::Ordinary, 100));
        QVERIFY(win.run("ToolButtonGOS", 1));
        QTest::qWait(50); // nothing more comes
        QCOMPARE(win.dialogs->texts(), QStringList({QString(text).replace("SOURCE", source)}));
        QCOMPARE(win.last().message.icon, DialogPort::Icon::Error);
        QCOMPARE(win.last().message.informative,
                 QString(below).replace("TARGET", QDir::toNativeSeparators(target.path())));
        QVERIFY(!progressShown(*win.w));
        QCOMPARE(setNames(target.filePath("a.bin")), QStringList());
    }

    // The split's finish names the folder as a path of its own and the
    // first and last part; the join's, after deleting its parts, how many
    // went from where, and the join page then shows no set.
    void finishNotices_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("split");
        QTest::addColumn<QString>("parts");
        QTest::addColumn<QString>("joined");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<bool>("beside"); // the result beside the parts
        QTest::newRow("German") << "de_DE" << "3 Teile zu 1.000 Bytes geschrieben in"
                                << "Erster Teil: a.bin.dd0001\nLetzter Teil: a.bin.dd0003"
                                << "a.bin mit 3.000 Bytes (2,93 KiB) geschrieben in" << "3 Teile gelöscht aus PARTS" << false;
        QTest::newRow("English") << "en_US" << "3 parts of 1,000 bytes written to"
                                 << "First part: a.bin.dd0001\nLast part: a.bin.dd0003"
                                 << "a.bin of 3,000 bytes (2.93 KiB) written to" << "3 parts deleted from PARTS" << false;
        QTest::newRow("English, beside the parts") << "en_US" << "3 parts of 1,000 bytes written to"
                                                   << "First part: a.bin.dd0001\nLast part: a.bin.dd0003"
                                                   << "a.bin of 3,000 bytes (2.93 KiB) written to"
                                                   << "3 parts deleted from this folder" << true;
    }
    void finishNotices()
    {
        QFETCH(QString, locale);
        QFETCH(QString, split);
        QFETCH(QString, parts);
        QFETCH(QString, joined);
        QFETCH(QString, deleted);
        QFETCH(bool, beside);
        Window win(locale.toLatin1().constData());
        QTemporaryDir sourceDir, partsDir, target;
        const QString source = sourceDir.filePath("a.bin");
        writeRandomFile(source, 3000);
        control<QLineEdit>(*win.w, "EditDIRT")->setText(partsDir.path());
        win.prepareSplit(source, "1000", 0);
        QVERIFY(win.run("ToolButtonGOS", 1));
        QCOMPARE(win.last().message.text, split);
        QCOMPARE(win.last().message.path, QDir::toNativeSeparators(partsDir.path()));
        QCOMPARE(win.last().message.informative, parts);

        const QString base = partsDir.filePath("a.bin");
        control<QCheckBox>(*win.w, "CheckBoxDELK")->setChecked(true);
        const QString into = beside ? partsDir.path() : target.path();
        if (!beside)
            control<QLineEdit>(*win.w, "EditDIRK")->setText(target.path());
        win.surveyFirstPart(partFileName(base, 1));
        QVERIFY(control<QLabel>(*win.w, "LabelPRTK")->isVisible());
        QVERIFY(win.run("ToolButtonGOK", 2));
        QCOMPARE(win.last().message.text, joined);
        QCOMPARE(win.last().message.path, QDir::toNativeSeparators(into));
        QCOMPARE(win.last().message.informative,
                 QString(deleted).replace("PARTS", QDir::toNativeSeparators(partsDir.path())));
        QVERIFY(sameContent(QDir(into).filePath("a.bin"), source));
        QCOMPARE(setNames(base), QStringList());
        // The set is gone, and so is what the page showed of it.
        QVERIFY(!control<QLabel>(*win.w, "LabelPRTK")->isVisible());
        QVERIFY(control<QLineEdit>(*win.w, "EditFNK")->text().isEmpty());
        QVERIFY(!control<QToolButton>(*win.w, "ToolButtonGOK")->isEnabled());
    }

    // Parts all of one size: the page cautions that a missing last part
    // cannot be ruled out; a shorter last part shows no caution.
    void fullSizeSet_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QList<qint64>>("sizes");
        QTest::addColumn<QString>("caution");
        const QList<qint64> equal{1000, 1000, 1000};
        QTest::newRow("equal, German")
            << "de_DE" << equal << "Alle Teile sind genau gleich groß: Dass der letzte Teil fehlt, lässt sich nicht ausschließen.";
        QTest::newRow("equal, English") << "en_US" << equal
                                        << "All parts are exactly the same size: a missing last part cannot be ruled out.";
        QTest::newRow("shorter last part") << "en_US" << QList<qint64>{1000, 1000, 999} << "";
        QTest::newRow("one part") << "en_US" << QList<qint64>{1000} << "";
    }
    void fullSizeSet()
    {
        QFETCH(QString, locale);
        QFETCH(QList<qint64>, sizes);
        QFETCH(QString, caution);
        Window win(locale.toLatin1().constData());
        QTemporaryDir dir;
        const QString base = dir.filePath("v.mp4");
        for (qsizetype i = 0; i < sizes.size(); ++i)
            writeRandomFile(partFileName(base, i + 1), sizes[i], quint32(i + 1));
        win.surveyFirstPart(partFileName(base, 1));
        auto* findings = control<QLabel>(*win.w, "LabelSetFindings");
        QCOMPARE(findings->isVisible() ? findings->text() : QString(), caution);
        QVERIFY(win.dialogs->messages.isEmpty());
        QVERIFY(control<QToolButton>(*win.w, "ToolButtonGOK")->isEnabled()); // a caution, not a refusal
    }
};

QTEST_MAIN(TestWindowReplace)
#include "tst_windowreplace.moc"
