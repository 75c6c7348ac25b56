/*
 * Drives the main window through its real widgets and checks the texts, enabled states and dialog
 * requests that result, in German and in English. Each test builds its own Window fixture, so
 * nothing carries over from one test to the next. Inputs are temporary files whose sizes are
 * chosen so that the expected texts can be worked out by hand. Messages and file requests are read
 * from lists in the fixture's dialogs object, while the Info window really opens and is inspected
 * by a ModalWatch callback. Expected values are literal display texts, so a changed wording, digit
 * separator or rounding makes a test fail.
 */
#include "WindowFixture.h"
#include "FigureTexts.h"
#include "ModalWatch.h"
#include "ParzelloMain.h"
#include "TestFiles.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QUrl>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

// Qt Test calls the private slots by name: a slot ending in _data fills a table, and the slot of
// the same name without that ending then runs once per row. Renaming one of a pair without the
// other breaks the link.
class TestWindow : public QObject {
    Q_OBJECT
private slots:
    // Locales of two English-speaking regions give English; the German, French and plain C locales
    // all give German, so German is also the fallback for a language the program does not offer.
    void startupLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("cutTab");
        QTest::newRow("en_US") << "en_US" << "Cut";
        QTest::newRow("en_GB") << "en_GB" << "Cut";
        QTest::newRow("de_DE") << "de_DE" << "Schneiden";
        QTest::newRow("fr_FR") << "fr_FR" << "Schneiden";
        QTest::newRow("C") << "C" << "Schneiden";
    }
    void startupLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, cutTab);
        // The byte array from toLatin1() lives only until the end of this declaration, so its
        // pointer is good for the constructor call and no longer.
        Window win(locale.toLatin1().constData());
        QCOMPARE(win.tab(0), cutTab);
        QCOMPARE(win.w->windowTitle(), "Parzello V2.0");
        // Index 1 is kB in the list of units Bytes, kB, MB. The three result labels below stay
        // hidden because no file has been chosen yet.
        QCOMPARE(control<QComboBox>(*win.w, "ComboBoxBYTE")->currentIndex(), 1);
        QVERIFY(control<QLabel>(*win.w, "LabelFS")->isHidden());
        QVERIFY(control<QLabel>(*win.w, "LabelPRTT")->isHidden());
        QVERIFY(control<QLabel>(*win.w, "LabelPRTK")->isHidden());
    }

    // Goes from German to English and back with a file already analysed, so texts with computed
    // numbers must be rebuilt along with the fixed captions. 2,500,000 bytes in parts of 1,048,576
    // make 2.38 parts, hence 3 files in both languages.
    void languageRoundTrip()
    {
        Window win("de_DE");
        QTemporaryDir dir;
        writeRandomFile(dir.filePath("a.bin"), 2500000);
        win.choose(dir.filePath("a.bin"));
        win.setSize("1", 2);
        // Kept from before the first switch, so that the return to German can be compared with the
        // state it started from.
        const QString size = win.text("LabelFS"), count = win.text("LabelPRTT");
        QCOMPARE(count, "3 Dateien");
        // Looked up as a plain QObject and read through its title property, so the test needs no
        // knowledge of the dialog's type.
        QObject* openDialog = win.w->findChild<QObject*>("OpenDialogFNT");

        win.click("ToolButtonEN");
        QCOMPARE(win.tab(0), "Cut");
        QCOMPARE(win.tab(1), "Paste");
        QCOMPARE(win.text("LabelFNT"), "file to cut");
        QCOMPARE(win.text("LabelMAX"), "max. file size");
        QCOMPARE(win.text("Label1"), "file to paste");
        QCOMPARE(win.text("ToolButtonEND"), "&Close");
        QCOMPARE(win.text("ToolButton1"), "&Info");
        QCOMPARE(win.text("ButtonFNT"), "...");
        QCOMPARE(control<QPushButton>(*win.w, "ButtonFNK")->toolTip(), "select file");
        QCOMPARE(openDialog->property("title").toString(), "Select file");
        QCOMPARE(win.units(), QStringList({"Bytes", "kB", "MB"}));
        QCOMPARE(win.text("LabelFS"), "2,500,000 bytes (2.38 MiB)");
        QCOMPARE(win.text("LabelPRTT"), "3 files");
        QCOMPARE(win.text("LabelPartSizeRead"), "Part size: 1,048,576 bytes (1.00 MiB)");
        QVERIFY(control<QToolButton>(*win.w, "ToolButtonEN")->isChecked());
        QVERIFY(!control<QToolButton>(*win.w, "ToolButtonD")->isChecked());

        win.click("ToolButtonD");
        QCOMPARE(win.tab(0), "Schneiden");
        QCOMPARE(win.tab(1), "Kleben");
        QCOMPARE(win.text("LabelFNT"), "zu teilende Datei");
        QCOMPARE(win.text("LabelMAX"), "max. Dateigröße");
        QCOMPARE(win.text("Label1"), "zu klebende Datei");
        QCOMPARE(win.text("ToolButtonEND"), "S&chließen");
        QCOMPARE(win.text("ToolButtonSTOP"), "S&topp");
        QCOMPARE(control<QPushButton>(*win.w, "ButtonFNT")->toolTip(), "Datei auswählen");
        QCOMPARE(openDialog->property("title").toString(), "Datei auswählen");
        QCOMPARE(win.units(), QStringList({"Bytes", "kB", "MB"}));
        // The unit captions are the same in both languages, but the choice of MB made by setSize
        // must also survive both switches; a list refilled without restoring its index would lose
        // it.
        QCOMPARE(control<QComboBox>(*win.w, "ComboBoxBYTE")->currentIndex(), 2);
        QCOMPARE(win.text("LabelFS"), size);
        QCOMPARE(win.text("LabelPRTT"), count);
        QCOMPARE(win.text("LabelPartSizeRead"), "Teilgröße: 1.048.576 Bytes (1,00 MiB)");
        QVERIFY(control<QToolButton>(*win.w, "ToolButtonD")->isChecked());
        win.click("ToolButtonD"); // the pressed flag stays pressed
        QVERIFY(control<QToolButton>(*win.w, "ToolButtonD")->isChecked());

        // Computed texts take the language of the moment they are made.
        win.click("ToolButtonEN");
        // 500 kB are 512,000 bytes, and 2,500,000 / 512,000 = 4.88, so a fifth, shorter part is
        // needed.
        win.setSize("500", 1);
        QCOMPARE(win.text("LabelPRTT"), "5 files");
        // Emptied first so that the check at the end speaks only of leaving the field with a valid
        // file.
        win.dialogs->messages.clear();
        QVERIFY(win.leaveSourceField(win.text("EditFNT")));
        QCOMPARE(win.text("LabelFS"), "2,500,000 bytes (2.38 MiB)");
        QVERIFY(win.dialogs->messages.isEmpty());
    }

    // Each page has its own start button, and switching pages may change which one shows but not
    // whether it is enabled. The split button stays enabled for the chosen file after a visit to
    // the join page, whose own button is disabled because no part was chosen.
    void pagesKeepTheirStartButtons()
    {
        Window win;
        QTemporaryDir dir;
        writeRandomFile(dir.filePath("a.bin"), 100);
        // isVisible() is false for every child of a window that is not shown, so the checks below
        // need this call.
        win.w->show();
        win.choose(dir.filePath("a.bin"));
        auto* gos = control<QToolButton>(*win.w, "ToolButtonGOS");
        auto* gok = control<QToolButton>(*win.w, "ToolButtonGOK");
        QVERIFY(gos->isVisible() && gos->isEnabled() && !gok->isVisible());
        control<QTabWidget>(*win.w, "PageControl1")->setCurrentIndex(1);
        QVERIFY(!gos->isVisible() && gok->isVisible() && !gok->isEnabled());
        control<QTabWidget>(*win.w, "PageControl1")->setCurrentIndex(0);
        QVERIFY(gos->isVisible() && gos->isEnabled() && !gok->isVisible());
    }

    // What the page shows for a source, with the proposal or a typed size.
    void sizing_data()
    {
        // The column type must match the fetched and the streamed type exactly, which is why the
        // rows write qint64(0) and not a bare 0.
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("number");   // empty: keep the proposal
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("shownUnit");
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("start");
        // An empty file still gets the proposal 0 + 1 = 1, but it yields no parts, so the start
        // button stays disabled.
        QTest::newRow("empty") << qint64(0) << "" << 0 << "1" << 0 << "0 Dateien" << false;
        QTest::newRow("1") << qint64(1) << "" << 0 << "2" << 0 << "1 Datei" << true;
        QTest::newRow("1024") << qint64(1024) << "" << 0 << "1.025" << 0 << "1 Datei" << true;
        QTest::newRow("1025") << qint64(1025) << "" << 0 << "2" << 1 << "1 Datei" << true;
        QTest::newRow("1048576") << qint64(1048576) << "" << 0 << "1.025" << 1 << "1 Datei" << true;
        QTest::newRow("2097152") << qint64(2097152) << "" << 0 << "3" << 2 << "1 Datei" << true;
        QTest::newRow("2500000 in 1 MB") << qint64(2500000) << "1" << 2 << "1" << 2 << "3 Dateien" << true;
        QTest::newRow("2500000 in 500 kB") << qint64(2500000) << "500" << 1 << "500" << 1 << "5 Dateien" << true;
        // A typed 0 stands for no limit: the file goes into a single part and the start stays
        // possible.
        QTest::newRow("2500000 with 0") << qint64(2500000) << "0" << 2 << "0" << 2 << "1 Datei" << true;
        // One byte per part would need 10,000 parts, one more than the 9999 allowed. The count is
        // still shown, with the limit added to it, and the start is disabled.
        QTest::newRow("10000 in bytes of 1") << qint64(10000) << "1" << 0 << "1" << 0
                                             << "10.000 Dateien – höchstens 9999 Teile" << false;
    }
    void sizing()
    {
        QFETCH(qint64, size);
        QFETCH(QString, number);
        QFETCH(int, unit);
        QFETCH(QString, field);
        QFETCH(int, shownUnit);
        QFETCH(QString, count);
        QFETCH(bool, start);
        Window win("de_DE");
        QTemporaryDir dir;
        writeRandomFile(dir.filePath("a.bin"), size);
        win.choose(dir.filePath("a.bin"));
        QCOMPARE(win.text("LabelFS"), sizeText(size, Language::German));
        // Rows without a number skip this step, so the field and unit checked below are the
        // program's own proposal.
        if (!number.isEmpty())
            win.setSize(number, unit);
        QCOMPARE(win.text("EditMAX"), field);
        QCOMPARE(control<QComboBox>(*win.w, "ComboBoxBYTE")->currentIndex(), shownUnit);
        QCOMPARE(win.text("LabelPRTT"), count);
        QCOMPARE(win.startEnabled(), start);
    }

    // Guards the size arithmetic against 32-bit overflow. 5 GiB are 5120 MB, so the proposal is
    // 5120 + 1 = 5,121 MB and one part, while parts of 1 MB give exactly 5,120 files with no
    // remainder. A sparse file has the length without the data having to be written.
    void sparseSourceOverFourGiB()
    {
        Window win("en_US");
        QTemporaryDir dir;
        // The LL suffix matters: 5 << 30 does not fit into a 32-bit int.
        writeSparseFile(dir.filePath("big"), 5LL << 30);
        win.choose(dir.filePath("big"));
        QCOMPARE(win.text("LabelFS"), "5,368,709,120 bytes (5.00 GiB)");
        QCOMPARE(win.text("EditMAX"), "5,121");
        QCOMPARE(win.text("LabelPRTT"), "1 file");
        win.setSize("1", 2);
        QCOMPARE(win.text("LabelPRTT"), "5,120 files");
        QCOMPARE(win.text("LabelPartSizeRead"), "Part size: 1,048,576 bytes (1.00 MiB)");
    }

    // Changing the size before a source is chosen must work without an analysed file. The same 0
    // that means one part for a real file gives a count of 0 here, and the start stays disabled.
    void nothingAnalysedYet()
    {
        Window win;
        control<QLineEdit>(*win.w, "EditMAX")->setText("0");
        QCOMPARE(win.text("LabelPRTT"), "0 Dateien");
        QVERIFY(!win.startEnabled());
    }

    // Leaving the source field for another control checks it; a message box
    // or another window taking the focus does not.
    void leavingTheSourceField()
    {
        Window win("en_US");
        win.w->show();
        win.w->activateWindow();
        // Keyboard focus exists only in an active window, so the focus steps below would prove
        // nothing before this wait succeeds.
        QVERIFY(QTest::qWaitForWindowActive(win.w.get()));
        auto* edit = control<QLineEdit>(*win.w, "EditFNT");
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        edit->setText("/no/such/file");
        control<QLineEdit>(*win.w, "EditMAX")->setFocus();
        // Focus moves within the window at once, so the message is already recorded and needs no
        // polling.
        QCOMPARE(win.dialogs->texts(), QStringList({"File does not exist"}));
        QCOMPARE(win.dialogs->messages.first().message.caption, QString());

        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        // The field still holds the path that does not exist, so a check set off by the window
        // losing activation would add a second message. The count staying at 1 shows that none
        // ran.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QCOMPARE(win.dialogs->messages.size(), 1);
    }

    // A folder exists, so it passes the existence check and fails only when it is opened as a
    // file. Leaving the field is still reported as true, the message carries its number in the
    // caption, and the size label stays hidden because there is no result to show.
    void analysisOfAFolderFails()
    {
        Window win("en_US");
        QTemporaryDir dir;
        QVERIFY(win.leaveSourceField(dir.path()));
        QCOMPARE(win.dialogs->texts(), QStringList({"opening file "}));
        QCOMPARE(win.dialogs->messages.first().message.caption, "Error21");
        QCOMPARE(win.dialogs->messages.first().message.icon, DialogPort::Icon::Error);
        QVERIFY(control<QLabel>(*win.w, "LabelFS")->isHidden());
    }

    // The dialog starts at home, then where the user last picked a file; the
    // split page lists every file, the join page first parts only.
    void openDialogFolderAndFilter()
    {
        Window win("en_US");
        QTemporaryDir dir;
        writeRandomFile(dir.filePath("a.bin"), 10);
        win.choose(dir.filePath("a.bin"));
        control<QPushButton>(*win.w, "ButtonFNK")->click();
        control<QPushButton>(*win.w, "ButtonFNT")->click();
        const auto& asked = win.dialogs->fileRequests;
        // The requests in order: the one made by choose(), the one from the join page's button and
        // the one from the split page's button.
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked[0].folder, QDir::homePath());
        QCOMPARE(asked[0].filter, QString());
        QCOMPARE(asked[0].title, "Select file");
        // The join page's dialog opens where the split page's file was picked, so both pages share
        // the remembered folder.
        QCOMPARE(asked[1].folder, dir.path());
        QCOMPARE(asked[1].filter, "DD files|*.dd0001");
        QCOMPARE(asked[2].filter, QString());
        // The program's filter form, with a bar between description and pattern, has to be turned
        // into Qt's form with the pattern in parentheses.
        QCOMPARE(qtNameFilter(asked[1].filter), "DD files (*.dd0001)");
    }

    // Extra width goes to the split page's field, and the button beside it moves right by the same
    // 100 pixels. The join page's field keeps its width.
    void resizing()
    {
        Window win;
        win.w->show();
        auto* edit = control<QLineEdit>(*win.w, "EditFNT");
        auto* button = control<QPushButton>(*win.w, "ButtonFNT");
        auto* join = control<QLineEdit>(*win.w, "EditFNK");
        const int width = edit->width(), x = button->x(), joinWidth = join->width();
        win.w->resize(win.w->width() + 100, win.w->height() + 50);
        // Polled because the new layout may arrive only after the event loop has run; once the
        // field has its width, the other positions are compared directly.
        QTRY_COMPARE(edit->width(), width + 100);
        QCOMPARE(button->x(), x + 100);
        QCOMPARE(join->width(), joinWidth);
        // QRect::bottom() is the last row inside the rectangle, so a bottom of height - 7 leaves
        // six pixel rows below the bar.
        QCOMPARE(control<QWidget>(*win.w, "ProgressBar1")->geometry().bottom(), win.w->height() - 7);
    }

    // A drop is offered to the page that is showing; it acts like the dialog.
    void drops_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("files"); // relative to a folder with a.bin, its part and a folder
        QTest::addColumn<bool>("accepted");
        QTest::newRow("source on the split page") << 0 << QStringList{"a.bin"} << true;
        QTest::newRow("part on the split page") << 0 << QStringList{"a.bin.dd0001"} << true;
        QTest::newRow("two files") << 0 << QStringList{"a.bin", "a.bin.dd0001"} << false;
        QTest::newRow("a folder: the split page's target") << 0 << QStringList{"folder"} << true;
        QTest::newRow("a folder: the join page's target") << 1 << QStringList{"folder"} << true;
        QTest::newRow("two folders") << 0 << QStringList{"folder", "folder"} << false;
        QTest::newRow("a web address") << 0 << QStringList{"https://example.org/a.bin"} << false;
        QTest::newRow("part on the join page") << 1 << QStringList{"a.bin.dd0001"} << true;
        QTest::newRow("other file on the join page") << 1 << QStringList{"a.bin"} << false;
    }
    void drops()
    {
        QFETCH(int, page);
        QFETCH(QStringList, files);
        QFETCH(bool, accepted);
        Window win("en_US");
        win.w->show();
        QTemporaryDir dir;
        writeRandomFile(dir.filePath("a.bin"), 2000);
        // 1500 bytes are 1.46 KiB, the figure the join page has to show. Both files exceed 1024
        // bytes, so the split page's size text ends in KiB whichever of them is dropped.
        writeRandomFile(dir.filePath("a.bin.dd0001"), 1500);
        QDir(dir.path()).mkdir("folder");
        control<QTabWidget>(*win.w, "PageControl1")->setCurrentIndex(page);
        QList<QUrl> urls;
        for (const QString& f : files)
            urls << (f.startsWith("https:") ? QUrl(f) : QUrl::fromLocalFile(dir.filePath(f)));
        QMimeData mime;
        mime.setUrls(urls);

        const QPointF at(100, 100);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(win.w.get(), &enter);
        QCOMPARE(enter.isAccepted(), accepted);
        // Sent even when the enter event was refused, so the window has to judge the drop itself
        // and refuse it again without changing a field.
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(win.w.get(), &drop);
        QCOMPARE(drop.isAccepted(), accepted);

        // The first entry is enough to tell the kind of drop; the row with two folders also counts
        // as a folder here, but accepted is false there, so both target fields must stay empty.
        const bool folder = files.first() == "folder";
        QCOMPARE(win.text("EditDIRT"), folder && accepted && page == 0 ? dir.filePath("folder") : QString());
        QCOMPARE(win.text("EditDIRK"), folder && accepted && page == 1 ? dir.filePath("folder") : QString());
        // A refused drop must leave both file fields untouched, and so must an accepted folder,
        // which belongs in a target field only.
        if (!accepted || folder) {
            QCOMPARE(win.text("EditFNT"), QString());
            QCOMPARE(win.text("EditFNK"), QString());
        } else if (page == 0) {
            QCOMPARE(win.text("EditFNT"), dir.filePath(files.first()));
            QVERIFY(win.text("LabelFS").endsWith(" KiB)"));
            QVERIFY(win.startEnabled());
        } else {
            // The join page shows the name of the file to be rebuilt, not of the dropped part:
            // a.bin.dd0001 appears as a.bin.
            QCOMPARE(win.text("EditFNK"), dir.filePath("a.bin"));
            QCOMPARE(win.text("LabelPRTK"), "1 file. 1,500 bytes (1.46 KiB)");
        }
        QVERIFY(win.dialogs->messages.isEmpty());
    }

    // Switching pages with an empty source field raises no notice.
    void pageSwitchDoesNotCheckTheSourceField()
    {
        Window win("en_US");
        win.w->show();
        win.w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(win.w.get()));
        QTRY_VERIFY(control<QLineEdit>(*win.w, "EditFNT")->hasFocus());
        control<QTabWidget>(*win.w, "PageControl1")->setCurrentIndex(1);
        // Waits until focus has really left the source field. Without this, the empty message list
        // could merely mean that the focus change had not happened yet.
        QTRY_VERIFY(control<QTabWidget>(*win.w, "PageControl1")->tabBar()->hasFocus());
        QVERIFY(win.dialogs->messages.isEmpty());
    }

    // Qt's own dialogs follow the active language.
    void qtDialogsFollowTheLanguage()
    {
        Window win("de_DE");
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), "Suchen in:");
        win.click("ToolButtonEN");
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), "Look in:");
        win.click("ToolButtonD");
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), "Suchen in:");
    }

    void infoWindowInActiveLanguage_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("German") << false << "Programm-Informationen" << "Parzello zerlegt Dateien und setzt sie wieder zusammen.";
        QTest::newRow("English") << true << "Program Information" << "Parzello cuts files into parts and puts them together again.";
    }
    // The Info window in the active language: one scroll area and no other,
    // its text wrapped to the window's width (never scrolled sideways) and
    // each block shown at its full height, at the designed size and narrow.
    void infoWindowInActiveLanguage()
    {
        QFETCH(bool, english);
        QFETCH(QString, title);
        QFETCH(QString, firstLine);
        Window win("de_DE");
        win.w->show();
        if (english)
            win.click("ToolButtonEN");
        QString seenTitle, seenText, seenMark;
        // Starts at -1, a count no search can return, so a callback that never ran cannot look
        // like a window without scroll areas.
        int scrollAreas = -1;
        QStringList cut; // what did not show whole
        // The watch must exist before the click that opens the window, because the callback runs
        // while that window is open. It only records what it sees: a failing QCOMPARE in here
        // would return from the callback before close() and leave the window open.
        const ModalWatch watch([&](QWidget* info) {
            seenTitle = info->windowTitle();
            // Counts the abstract base class, so a text editor or list view with scrolling of its
            // own would raise the number as well.
            scrollAreas = int(info->findChildren<QAbstractScrollArea*>().size());
            auto* scroll = info->findChild<QScrollArea*>();
            auto* mark = info->findChild<QLabel*>("Label1");
            QStringList blocks;
            for (const char* name : {"Memo1", "Memo2", "Memo3"}) {
                if (auto* block = info->findChild<QLabel*>(name))
                    blocks << block->text();
            }
            // If a block is missing, the measuring is skipped and seenText stays empty, so the
            // later comparison of the first line fails instead of a null pointer being used.
            if (scroll && mark && blocks.size() == 3) {
                seenText = blocks.join('\n');
                seenMark = mark->text();
                // The list is built before the first resize, so its first entry is the width the
                // window opened with; 320 is the narrow case.
                for (const int width : {info->width(), 320}) {
                    info->resize(width, 300);
                    // Lets the pending layout work run, so that the sizes measured next belong to
                    // the new width.
                    QApplication::processEvents();
                    const QWidget* page = scroll->widget();
                    if (page->width() > scroll->viewport()->width() || scroll->horizontalScrollBar()->isVisible())
                        cut << QString("sideways at %1").arg(width);
                    for (const char* name : {"Memo1", "Memo2", "Memo3"}) {
                        auto* block = info->findChild<QLabel*>(name);
                        // heightForWidth() is the height the wrapped text needs at the label's
                        // present width; a smaller label would cut off its last lines.
                        if (block->height() < block->heightForWidth(block->width()))
                            cut << QString("%1 at %2").arg(name).arg(width);
                    }
                }
            }
            info->close();
        });
        control<QToolButton>(*win.w, "ToolButton1")->click();
        QVERIFY(watch.seen());
        QCOMPARE(seenTitle, title);
        QCOMPARE(scrollAreas, 1);
        QCOMPARE(seenText.split('\n').first(), firstLine);
        QCOMPARE(seenMark, "®");
        QCOMPARE(cut, QStringList());
        // What the program does now: target folders, the batch, a missing last part; no packaging.
        for (const QString& now : english ? QStringList{"target folder", "--split FILE --size SIZE [--into DIR]",
                                                        "--join PART [--into DIR] [--force] [--delete-parts]",
                                                        "carry no count"}
                                          : QStringList{"Zielordner", "--split DATEI --size GRÖSSE [--into ORDNER]",
                                                        "--join TEIL [--into ORDNER] [--force] [--delete-parts]",
                                                        "keine Anzahl tragen"})
            QVERIFY2(seenText.contains(now), qPrintable(now));
        // Searches for the bare letters, so any word containing them, such as "adapt" or
        // "chapter", would fail here too when added to the text.
        QVERIFY(!seenText.contains("apt"));
        QVERIFY(!seenText.contains("im gleichen Ordner") && !seenText.contains("in the same folder"));
    }
};

// Provides main() with a QApplication, which the widgets need. The include after it brings in the
// meta-object code for Q_OBJECT, required here because the class is declared in a source file and
// not in a header.
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
