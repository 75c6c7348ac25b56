#include "WindowFixture.h"
#include "TestFiles.h"

#include <QMenu>
#include <QTemporaryDir>

// The split page says what it read, hints at a part as source, cuts into N
// equal parts; the window remembers the user's choices between starts.
class TestWindowReading : public QObject {
    Q_OBJECT
    static QAction* equalPartsAction(Window& win)
    {
        return control<QToolButton>(*win.w, "ToolButtonPRESET")->menu()->findChild<QAction*>("ActionEqualParts");
    }
private slots:
    // 64-bit sizes in Bytes, blanks, words: the count and the line say what was read.
    void sizeLine_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("line");
        QTest::newRow("3e9 bytes, German") << "de_DE" << "3000000000" << 0 << "2 Dateien"
                                           << "Teilgröße: 3.000.000.000 Bytes (2,79 GiB)";
        QTest::newRow("3e9 bytes, English") << "en_US" << " 3,000,000,000 " << 0 << "2 files"
                                            << "Part size: 3,000,000,000 bytes (2.79 GiB)";
        QTest::newRow("FAT32 limit") << "en_US" << "4294967295" << 0 << "2 files" << "Part size: 4,294,967,295 bytes (4.00 GiB)";
        QTest::newRow("abc, German") << "de_DE" << "abc" << 2 << "1 Datei" << "Ganze Datei in einem Teil: keine Zahl";
        QTest::newRow("abc, English") << "en_US" << "abc" << 2 << "1 file" << "Whole file in one part: not a number";
        QTest::newRow("empty") << "en_US" << "" << 2 << "1 file" << "Whole file in one part: the field is empty";
        QTest::newRow("0") << "de_DE" << "0" << 1 << "1 Datei" << "Ganze Datei in einem Teil: 0 ist keine Teilgröße";
        QTest::newRow("1,5 MB reads 15") << "de_DE" << "1,5" << 2 << "342 Dateien" << "Teilgröße: 15.728.640 Bytes (15,00 MiB)";
    }
    void sizeLine()
    {
        QFETCH(QString, locale);
        QFETCH(QString, field);
        QFETCH(int, unit);
        QFETCH(QString, count);
        QFETCH(QString, line);
        Window win(locale.toLatin1().constData());
        QTemporaryDir dir;
        writeSparseFile(dir.filePath("big"), 5LL << 30);
        win.prepareSplit(dir.filePath("big"), field, unit);
        QCOMPARE(win.text("LabelPRTT"), count);
        QCOMPARE(win.text("LabelPartSizeRead"), line);
        QCOMPARE(control<QLabel>(*win.w, "LabelPartSizeRead")->textFormat(), Qt::PlainText);
    }

    // A part as the source: a hint, and Start stays allowed.
    void partAsSource()
    {
        Window win("en_US");
        QTemporaryDir dir;
        writeRandomFile(dir.filePath("x.dd0001"), 100);
        win.choose(dir.filePath("x.dd0001"));
        QCOMPARE(win.text("LabelSourceHints"), "The source is itself a part: cutting it writes x.dd0001.dd0001");
        QVERIFY(win.startEnabled());
        win.click("ToolButtonD");
        QCOMPARE(win.text("LabelSourceHints"), "Die Quelle ist selbst ein Teil: Schneiden schreibt x.dd0001.dd0001");
        writeRandomFile(dir.filePath("x.dd00011"), 100);
        win.choose(dir.filePath("x.dd00011"));
        QVERIFY(control<QLabel>(*win.w, "LabelSourceHints")->isHidden());
    }

    // N asked through the dialog seam; the size in Bytes, and the count it
    // really gives (9 bytes into 4: parts of 3, 3 of them).
    void equalParts_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("wanted");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("hint");
        QTest::newRow("9 into 4") << qint64(9) << qint64(4) << "3" << "3 files" << "A part size of 3 bytes gives 3 parts, not 4";
        QTest::newRow("10 into 2") << qint64(10) << qint64(2) << "5" << "2 files" << "A part size of 5 bytes gives 2 parts";
        QTest::newRow("1 GB into 3") << qint64(1000000000) << qint64(3) << "333,333,334" << "3 files"
                                     << "A part size of 333,333,334 bytes (317.89 MiB) gives 3 parts";
    }
    void equalParts()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, wanted);
        QFETCH(QString, field);
        QFETCH(QString, count);
        QFETCH(QString, hint);
        QLocale::setDefault(QLocale("en_US"));
        Window win("en_US");
        QTemporaryDir dir;
        writeSparseFile(dir.filePath("a"), size);
        win.choose(dir.filePath("a"));
        win.dialogs->numbers.enqueue(wanted);
        equalPartsAction(win)->trigger();
        QCOMPARE(win.dialogs->asked.last(), "number: Number of parts:");
        QCOMPARE(win.text("EditMAX"), field);
        QCOMPARE(control<QComboBox>(*win.w, "ComboBoxBYTE")->currentIndex(), 0);
        QCOMPARE(win.text("LabelPRTT"), count);
        QCOMPARE(win.text("LabelSourceHints"), hint);
        // Another size makes the line about N stale: it goes.
        win.setSize("1", 0);
        QVERIFY(control<QLabel>(*win.w, "LabelSourceHints")->isHidden());
    }

    // The question starts at two parts (one is the whole file) and goes up
    // to one part per byte, at most the largest count; a file of one byte
    // is not asked about.
    void equalPartsRange_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("maximum"); // 0: not asked
        QTest::newRow("one byte") << qint64(1) << qint64(0);
        QTest::newRow("two bytes") << qint64(2) << qint64(2);
        QTest::newRow("9 bytes") << qint64(9) << qint64(9);
        QTest::newRow("20 GiB") << (20LL << 30) << MaxPartCount;
    }
    void equalPartsRange()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, maximum);
        Window win("en_US");
        QTemporaryDir dir;
        writeSparseFile(dir.filePath("a"), size);
        win.choose(dir.filePath("a"));
        equalPartsAction(win)->trigger();
        if (maximum == 0) {
            QVERIFY(win.dialogs->numberRequests.isEmpty());
            return;
        }
        QCOMPARE(win.dialogs->numberRequests.size(), 1);
        QCOMPARE(win.dialogs->numberRequests[0].minimum, qint64(2));
        QCOMPARE(win.dialogs->numberRequests[0].maximum, maximum);
        QCOMPARE(win.dialogs->numberRequests[0].title, "Into N equal parts");
    }

    // A cancelled question changes nothing.
    void equalPartsCancelled()
    {
        Window win("en_US");
        QTemporaryDir dir;
        writeSparseFile(dir.filePath("a"), 9);
        win.choose(dir.filePath("a"));
        const QString before = win.text("EditMAX");
        equalPartsAction(win)->trigger();
        QCOMPARE(win.text("EditMAX"), before);
    }

    // Language, unit, size and folders come back in the next window; the
    // first start follows the locale.
    void rememberedBetweenStarts()
    {
        QTemporaryDir dir;
        writeSparseFile(dir.filePath("a"), 50LL << 20);
        {
            Window win("de_DE");
            win.choose(dir.filePath("a"));
            win.click("ToolButtonEN");
            auto* units = control<QComboBox>(*win.w, "ComboBoxBYTE");
            units->setCurrentIndex(2);
            emit units->activated(2);
            auto* field = control<QLineEdit>(*win.w, "EditMAX");
            field->setText("17");
            emit field->textEdited("17");
            win.w->close();
        }
        QLocale::setDefault(QLocale("de_DE"));
        ParzelloMain again;
        FakeDialogs* dialogs = fakeDialogsFor(again);
        again.show();
        QCOMPARE(control<QLabel>(again, "LabelFNT")->text(), "file to cut");
        QVERIFY(control<QToolButton>(again, "ToolButtonEN")->isChecked());
        QCOMPARE(control<QComboBox>(again, "ComboBoxBYTE")->currentIndex(), 2);
        QCOMPARE(control<QLineEdit>(again, "EditMAX")->text(), "17");
        // The first analysis keeps the remembered size.
        dialogs->chosenFiles.enqueue(dir.filePath("a"));
        control<QPushButton>(again, "ButtonFNT")->click();
        QCOMPARE(dialogs->fileRequests.last().folder, dir.path());
        QCOMPARE(control<QLabel>(again, "LabelPRTT")->text(), "3 files");
        // The join's dialog opens where the user last was.
        control<QPushButton>(again, "ButtonFNK")->click();
        QCOMPARE(dialogs->fileRequests.last().folder, dir.path());
    }

    // A run that ends while the user looks elsewhere notifies the desktop.
    void notifiesWhenInactive()
    {
        Window win("en_US");
        QTemporaryDir dir;
        writeRandomFile(dir.filePath("a"), 3000);
        win.prepareSplit(dir.filePath("a"), "1", 1);
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(win.run("ToolButtonGOS", 1));
        QCOMPARE(win.desktop->notifications.size(), 1);
        QVERIFY(win.desktop->notifications.first().startsWith("Cut finished: 3 parts of 1,024 bytes"));
    }
};

QTEST_MAIN(TestWindowReading)
#include "tst_windowreading.moc"
