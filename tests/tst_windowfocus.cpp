#include "WindowFixture.h"
#include "PartSet.h"
#include "TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTabBar>
#include <QTemporaryDir>

namespace {
bool activate(Window& win)
{
    win.w->activateWindow();
    return QTest::qWaitForWindowActive(win.w.get());
}

// A source of 2 500 000 bytes, analysed, with 500 kB chosen: five parts.
QString prepareFiveParts(Window& win, const QTemporaryDir& dir)
{
    const QString source = dir.filePath("a.bin");
    writeRandomFile(source, 2500000);
    win.prepareSplit(source, "500", 1);
    return source;
}

QString figures(const Window& win)
{
    return win.text("EditMAX") + u' ' + win.units().value(control<QComboBox>(*win.w, "ComboBoxBYTE")->currentIndex())
           + u' ' + win.text("LabelPRTT");
}
}

// What the window does when the cursor leaves the source field, and when
// the window itself moves the cursor (locking fields, message boxes, pages).
class TestWindowFocus : public QObject {
    Q_OBJECT
private slots:
    void init() { QLocale::setDefault(QLocale::c()); }

    // Locking the field that has the cursor for a run analyses nothing: the
    // run, the page and both Start buttons keep what the user chose.
    void startWithTheCursorInTheSourceField_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("finished");
        QTest::newRow("German") << "de_DE" << "5 Teile zu 512.000 Bytes (500,00 KiB), der letzte 452.000 Bytes (441,41 KiB), geschrieben in";
        QTest::newRow("English") << "en_US" << "5 parts of 512,000 bytes (500.00 KiB), the last 452,000 bytes (441.41 KiB), written to";
    }
    void startWithTheCursorInTheSourceField()
    {
        QFETCH(QString, locale);
        QFETCH(QString, finished);
        Window win(locale.toLatin1().constData());
        QVERIFY(activate(win));
        QTemporaryDir dir;
        const QString source = prepareFiveParts(win, dir);
        CopyOptions slow;
        slow.allowKernelCopy = false;
        slow.bufferSize = 64;
        win.w->setCopyOptions(slow);
        const QString before = figures(win);
        QVERIFY(before.endsWith(" 5 " + QString(locale == "de_DE" ? "Dateien" : "files")));
        auto* edit = control<QLineEdit>(*win.w, "EditFNT");
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());

        int checked = 0, startEnabled = 0;
        QStringList figuresDuring;
        connect(control<QProgressBar>(*win.w, "ProgressBar1"), &QProgressBar::valueChanged, win.w.get(), [&] {
            if (!win.w->isRunning())
                return;
            ++checked;
            startEnabled += control<QToolButton>(*win.w, "ToolButtonGOS")->isEnabled()
                            || control<QToolButton>(*win.w, "ToolButtonGOK")->isEnabled();
            if (figures(win) != before)
                figuresDuring << figures(win);
        });
        QVERIFY(win.run("ToolButtonGOS", 1));
        QVERIFY(checked > 0);
        QCOMPARE(startEnabled, 0);
        QCOMPARE(figuresDuring, QStringList());
        QCOMPARE(win.dialogs->texts(), QStringList({finished}));
        QCOMPARE(win.last().message.path, QDir::toNativeSeparators(dir.path()));
        QCOMPARE(surveySet(source).count, 5);
        QCOMPARE(figures(win), before);
        QVERIFY(win.startEnabled());
        QTRY_VERIFY(edit->hasFocus()); // the cursor is back where it was
    }

    // The source analysed and then removed: the run's own message, once.
    void sourceRemovedBeforeStart()
    {
        Window win("de_DE");
        QVERIFY(activate(win));
        QTemporaryDir dir;
        const QString source = prepareFiveParts(win, dir);
        auto* edit = control<QLineEdit>(*win.w, "EditFNT");
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        QFile::remove(source);
        QVERIFY(win.run("ToolButtonGOS", 1));
        QTest::qWait(50);
        QCOMPARE(win.dialogs->texts(), QStringList({"beim Öffnen der Datei"}));
        QCOMPARE(win.last().message.caption, "Fehler 2");
        QCOMPARE(win.last().message.informative, "Die Datei oder der Ordner existiert nicht.");
        QCOMPARE(win.last().message.icon, DialogPort::Icon::Error);
        QVERIFY(!win.w->isRunning());
    }

    // At start-up the cursor is in the empty source field. An empty field
    // names no file, so a click elsewhere gives no notice; a click on "..."
    // opens the dialog at the first click.
    void firstClickAfterStartUp_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("...") << "ButtonFNT" << QStringList{"file: Select file"};
        QTest::newRow("size field") << "EditMAX" << QStringList{};
    }
    void firstClickAfterStartUp()
    {
        QFETCH(QString, target);
        QFETCH(QStringList, asked);
        Window win("en_US");
        QVERIFY(activate(win));
        QTRY_VERIFY(control<QLineEdit>(*win.w, "EditFNT")->hasFocus());
        QTemporaryDir dir;
        writeRandomFile(dir.filePath("a.bin"), 3000);
        win.dialogs->chosenFiles.enqueue(dir.filePath("a.bin"));
        QWidget* clicked = control<QWidget>(*win.w, target.toLatin1().constData());
        QTest::mouseClick(clicked, Qt::LeftButton);
        QTRY_COMPARE(win.dialogs->asked, asked);
        QTest::qWait(50);
        QCOMPARE(win.dialogs->asked, asked);
        QVERIFY(clicked->hasFocus());
        if (target == "ButtonFNT")
            QCOMPARE(win.text("LabelFS"), "3,000 bytes (2.93 KiB)");
    }

    // Switching pages leaves the cursor on the tabs; Tab then passes the
    // source field, which analyses again only for another file or size. The
    // part size the user set stays; the count is the new file's.
    void pageSwitchThenTab_data()
    {
        QTest::addColumn<QString>("name");      // typed into the field, relative to the folder
        QTest::addColumn<qint64>("growBy");     // bytes appended to a.bin before
        QTest::addColumn<bool>("keptFigures");
        QTest::newRow("same file") << "a.bin" << qint64(0) << true;
        QTest::newRow("same file, other spelling") << "./a.bin" << qint64(0) << true;
        QTest::newRow("same file, grown") << "a.bin" << qint64(1000000) << false;
        QTest::newRow("another file") << "b.bin" << qint64(0) << false;
    }
    void pageSwitchThenTab()
    {
        QFETCH(QString, name);
        QFETCH(qint64, growBy);
        QFETCH(bool, keptFigures);
        Window win("en_US");
        QVERIFY(activate(win));
        QTemporaryDir dir;
        const QString source = prepareFiveParts(win, dir);
        writeRandomFile(dir.filePath("b.bin"), 3000000, 2);
        const QString before = figures(win);
        control<QLineEdit>(*win.w, "EditFNT")->setText(dir.path() + u'/' + name);
        if (growBy) {
            QFile file(source);
            QVERIFY(file.open(QIODevice::Append));
            file.write(QByteArray(growBy, 'x'));
        }

        auto* pages = control<QTabWidget>(*win.w, "PageControl1");
        control<QLineEdit>(*win.w, "EditFNT")->setFocus();
        pages->setCurrentIndex(1);
        QTRY_VERIFY(pages->tabBar()->hasFocus());
        pages->setCurrentIndex(0);
        QTRY_VERIFY(pages->tabBar()->hasFocus());
        QVERIFY(win.dialogs->messages.isEmpty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY(control<QLineEdit>(*win.w, "EditFNT")->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY(control<QPushButton>(*win.w, "ButtonFNT")->hasFocus());
        QVERIFY(win.dialogs->messages.isEmpty());
        if (keptFigures)
            QCOMPARE(figures(win), before);
        else
            QCOMPARE(figures(win), growBy ? "500 kB 7 files" : "500 kB 6 files");
    }

    // Tab goes through the whole window: the tool bar from left to right
    // (Start only when it can start), the page tabs, the page's controls,
    // and round again. Space on the focused Start runs the split.
    void tabOrder_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("order");
        const QStringList bar{"ToolButtonEND", "ToolButtonGOS", "ToolButton1", "ToolButtonD", "ToolButtonEN",
                              "qt_tabwidget_tabbar"};
        QTest::newRow("split page") << 0 << bar + QStringList{"EditFNT", "ButtonFNT", "EditDIRT", "ButtonDIRT",
                                                              "EditMAX", "ComboBoxBYTE", "ToolButtonPRESET", "CheckBoxSUMS"};
        QStringList joinBar = bar;
        joinBar[1] = "ToolButtonGOK";
        QTest::newRow("join page") << 1 << joinBar + QStringList{"EditFNK", "ButtonFNK", "EditDIRK", "ButtonDIRK",
                                                                 "CheckBoxDELK"};
    }
    void tabOrder()
    {
        QFETCH(int, page);
        QFETCH(QStringList, order);
        Window win("en_US");
        QVERIFY(activate(win));
        QTemporaryDir dir;
        const QString source = prepareFiveParts(win, dir);
        if (page == 1) {
            QVERIFY(runSplit(source, 512000).outcome == RunResult::Finished);
            win.surveyFirstPart(partFileName(source, 1));
        }
        QVERIFY(control<QToolButton>(*win.w, page == 0 ? "ToolButtonGOS" : "ToolButtonGOK")->isEnabled());
        control<QToolButton>(*win.w, "ToolButtonEND")->setFocus(Qt::TabFocusReason);
        QStringList seen;
        for (int i = 0; i <= order.size(); ++i) {
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus);
            seen << focus->objectName();
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        QCOMPARE(seen, order + QStringList{"ToolButtonEND"});
        QVERIFY(win.dialogs->messages.isEmpty()); // passing the fields asked nothing
        if (page == 1)
            return;
        auto* start = control<QToolButton>(*win.w, "ToolButtonGOS");
        start->setFocus(Qt::TabFocusReason);
        QTest::keyClick(start, Qt::Key_Space);
        QTRY_VERIFY(!win.w->isRunning() && win.dialogs->messages.size() == 1);
        QVERIFY(win.last().message.text.startsWith("5 parts of 512,000 bytes"));
    }

    // Space on the focused Close closes the window when nothing runs.
    void closeByKeyboard()
    {
        Window win("de_DE");
        QVERIFY(activate(win));
        auto* close = control<QToolButton>(*win.w, "ToolButtonEND");
        close->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(close->hasFocus());
        QTest::keyClick(close, Qt::Key_Space);
        QVERIFY(!win.w->isVisible());
        QVERIFY(win.dialogs->messages.isEmpty());
    }

    // Enter in the split page's file field reads the file named, as leaving
    // the field does; leaving it right after asks nothing again.
    void enterInTheSourceField_data()
    {
        QTest::addColumn<QString>("name"); // in the scratch folder
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<QString>("size");
        QTest::newRow("a file") << "a.bin" << QStringList() << "3,000 bytes (2.93 KiB)";
        QTest::newRow("no such file") << "none" << QStringList{"File does not exist"} << QString();
        QTest::newRow("a folder") << "sub" << QStringList{"opening file "} << QString();
    }
    void enterInTheSourceField()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, notices);
        QFETCH(QString, size);
        Window win("en_US");
        QVERIFY(activate(win));
        QTemporaryDir dir;
        writeRandomFile(dir.filePath("a.bin"), 3000);
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        auto* edit = control<QLineEdit>(*win.w, "EditFNT");
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        edit->setText(dir.filePath(name));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(win.dialogs->texts(), notices);
        QCOMPARE(control<QLabel>(*win.w, "LabelFS")->isVisible(), !size.isEmpty());
        if (!size.isEmpty()) {
            QCOMPARE(win.text("LabelFS"), size);
            QCOMPARE(win.text("LabelPRTT"), "1 file");
            QVERIFY(win.startEnabled());
        }
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(!edit->hasFocus());
        QCOMPARE(win.dialogs->texts(), notices);
    }
};

QTEST_MAIN(TestWindowFocus)
#include "tst_windowfocus.moc"
