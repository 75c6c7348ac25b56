// Names and files from outside: markup in a name, a named pipe where a file
// was expected, and results or sources that are another name for a part.
// Tests whose regression would hang run in a child process with a timeout.
#include "WindowFixture.h"
#include "PartSet.h"
#include "TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <unistd.h>

namespace {
// The names of everything in the folder, hidden files included.
QStringList allEntries(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
}

void writeSet(const QString& base)
{
    for (int n = 1; n <= 3; ++n)
        writeRandomFile(partFileName(base, n), 1000, quint32(n));
}
}

class TestUntrusted : public QObject {
    Q_OBJECT
private slots:
    // The real message box shows a name as it is spelled: no bold, no image
    // loaded (from a pipe that would never answer), no entity decoded.
    void namesShownAsText_data()
    {
        QTest::addColumn<QString>("name"); // %1: a named pipe
        QTest::addColumn<bool>("informative"); // the name below the text, as the overwrite question has it
        QTest::newRow("markup") << "/d/x<b>bold</b>.bin" << false;
        QTest::newRow("image from a named pipe") << "<img src=\"%1\">.bin" << false;
        QTest::newRow("entity") << "/d/a&amp;b.bin" << false;
        QTest::newRow("markup, informative") << "/d/x<b>bold</b>.bin" << true;
        QTest::newRow("image from a named pipe, informative") << "<img src=\"%1\">.bin" << true;
    }
    void namesShownAsText()
    {
        if (ranInChild())
            return;
        QFETCH(QString, name);
        QFETCH(bool, informative);
        QTemporaryDir dir;
        QVERIFY(makeFifo(dir.filePath("fifo")));
        const QString text = QString(name).replace("%1", dir.filePath("fifo"));
        const char* labelName = informative ? "qt_msgbox_informativelabel" : "qt_msgbox_label";

        Qt::TextFormat boxFormat = Qt::AutoText, labelFormat = Qt::AutoText;
        QString shown;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll.stop();
            boxFormat = box->textFormat();
            shown = informative ? box->informativeText() : box->text();
            if (auto* label = box->findChild<QLabel*>(QString::fromLatin1(labelName)))
                labelFormat = label->textFormat();
            box->done(0);
        });
        poll.start();
        QtDialogPort port;
        DialogPort::Message message{text, QStringLiteral("angelegt"), DialogPort::Icon::Information};
        if (informative)
            message = {QStringLiteral("Datei überschreiben?"), QStringLiteral("Zieldatei existiert bereits"),
                       DialogPort::Icon::Warning, DialogPort::Buttons::YesNo, text};
        port.showMessage(nullptr, message, {QStringLiteral("OK"), QStringLiteral("Ja"), QStringLiteral("Nein")});
        QCOMPARE(boxFormat, Qt::PlainText);
        QCOMPARE(labelFormat, Qt::PlainText);
        QCOMPARE(shown, text);
    }

    void windowLabelsArePlainText()
    {
        Window win("en_US");
        for (QLabel* label : win.w->findChildren<QLabel*>())
            QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));
    }

    // A named pipe as the source is never measured: one message, the earlier
    // figures are gone and Start stays disabled, both when the field is
    // analysed and when Start is pressed right after typing the name.
    void pipeAsSource_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("pressStart");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::newRow("analysis, German") << "de_DE" << false << "keine gewöhnliche Datei: '%1'" << "Fehler";
        QTest::newRow("Start after typing, English") << "en_US" << true << "not a regular file: '%1'" << "Error";
    }
    void pipeAsSource()
    {
        if (ranInChild())
            return;
        QFETCH(QString, locale);
        QFETCH(bool, pressStart);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        Window win(locale.toLatin1().constData());
        QTemporaryDir dir;
        writeRandomFile(dir.filePath("a.bin"), 5000);
        win.choose(dir.filePath("a.bin"));
        QVERIFY(win.startEnabled());
        const QString fifo = dir.filePath("fifo");
        QVERIFY(makeFifo(fifo));
        control<QLineEdit>(*win.w, "EditFNT")->setText(fifo);

        QElapsedTimer clock;
        clock.start();
        if (pressStart)
            control<QToolButton>(*win.w, "ToolButtonGOS")->click();
        else
            QVERIFY(win.leaveSourceField(fifo));
        QVERIFY(clock.elapsed() < 1000);
        QVERIFY(!win.w->isRunning());
        QCOMPARE(win.dialogs->texts(), QStringList({text.arg(fifo)}));
        QCOMPARE(win.last().message.caption, caption);
        QCOMPARE(win.last().message.icon, DialogPort::Icon::Error);
        QVERIFY(!win.startEnabled());
        QVERIFY(control<QLabel>(*win.w, "LabelFS")->isHidden());
        QCOMPARE(win.w->splitPage().figures().TotalSize, 0);
        QCOMPARE(allEntries(dir), QStringList({"a.bin", "fifo"}));
    }

    // A named pipe in the set: the survey says so and Start stays disabled;
    // swapped in after the survey, the run fails with the same message, the
    // earlier result stays and no temporary file is left.
    void pipeAsPart_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("afterSurvey");
        QTest::addColumn<QString>("text");
        QTest::newRow("at the survey, German") << "de_DE" << false << "keine gewöhnliche Datei: '%1'";
        QTest::newRow("swapped in after the survey, English") << "en_US" << true << "not a regular file: '%1'";
    }
    void pipeAsPart()
    {
        if (ranInChild())
            return;
        QFETCH(QString, locale);
        QFETCH(bool, afterSurvey);
        QFETCH(QString, text);
        Window win(locale.toLatin1().constData());
        QTemporaryDir dir;
        const QString result = dir.filePath("a.bin");
        const QString part = partFileName(result, 2);
        writeSet(result);
        writeRandomFile(result, 10, 9);
        const QByteArray before = readFile(result);
        const auto swap = [&] { return QFile::remove(part) && makeFifo(part); };
        auto* start = control<QToolButton>(*win.w, "ToolButtonGOK");

        if (!afterSurvey)
            QVERIFY(swap());
        QElapsedTimer clock;
        clock.start();
        win.surveyFirstPart(partFileName(result, 1));
        if (afterSurvey) {
            QVERIFY(start->isEnabled());
            QVERIFY(swap());
            QVERIFY(win.run("ToolButtonGOK", 1)); // Start's survey finds it before the overwrite question
        }
        QVERIFY(clock.elapsed() < 1000);
        QVERIFY(!win.w->isRunning());
        QCOMPARE(win.last().message.text, text.arg(part));
        QCOMPARE(win.last().message.icon, DialogPort::Icon::Error);
        QVERIFY(!start->isEnabled()); // a set with a pipe in it is never offered to join
        QCOMPARE(readFile(result), before);
        QCOMPARE(allEntries(dir), QStringList({"a.bin", "a.bin.dd0001", "a.bin.dd0002", "a.bin.dd0003"}));
    }

    // Checked before the overwrite question and before anything is deleted;
    // the message names the file and the caption says why.
    void refusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text"); // %1: the result or the source, %2: its part 2
        QTest::addColumn<QString>("caption");
        QTest::newRow("result is a folder") << "folder" << "de_DE" << "beim Anlegen der Datei '%1'" << "Fehler 21";
        QTest::newRow("result is a link to its own part")
            << "result link" << "en_US" << "The result would replace one of its own parts." << "";
        QTest::newRow("source is another name of its own old part")
            << "source link" << "en_US" << "The file to cut is itself one of its old parts." << "";
    }
    void refusals()
    {
        QFETCH(QString, kind);
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        Window win(locale.toLatin1().constData());
        QTemporaryDir dir;
        const QString base = dir.filePath("a.bin");
        const QString part = partFileName(base, 2);
        writeSet(base);
        const QByteArray partData = readFile(part);
        if (kind == "folder") {
            QVERIFY(QDir(dir.path()).mkdir("a.bin"));
        } else if (kind == "result link") {
            QVERIFY(QFile::link(part, base));
        } else {
            QCOMPARE(::link(QFile::encodeName(part).constData(), QFile::encodeName(base).constData()), 0);
            win.choose(base);
        }
        if (kind == "source link") {
            control<QToolButton>(*win.w, "ToolButtonGOS")->click();
        } else {
            win.surveyFirstPart(partFileName(base, 1));
            control<QToolButton>(*win.w, "ToolButtonGOK")->click();
        }
        QVERIFY(!win.w->isRunning());
        QCOMPARE(win.dialogs->texts(), QStringList({QString(text).replace("%1", base).replace("%2", part)}));
        QCOMPARE(win.last().message.caption, caption);
        QCOMPARE(win.last().message.icon, DialogPort::Icon::Error);
        QCOMPARE(readFile(part), partData);
        QCOMPARE(surveySet(base).count, 3);
        QCOMPARE(allEntries(dir).size(), 4);
    }
};

QTEST_MAIN(TestUntrusted)
#include "tst_untrusted.moc"
