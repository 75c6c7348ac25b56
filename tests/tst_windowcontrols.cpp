#include "WindowFixture.h"
#include "PartSet.h"
#include "TestFiles.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {
QMenu* presetMenu(Window& win) { return control<QToolButton>(*win.w, "ToolButtonPRESET")->menu(); }
}

// The presets, the progress text, the sizes of the controls and their names.
// A German window whose runs copy through a tiny buffer and read a fake
// clock, with a file of size bytes ready to split in parts of 100 kB.
struct SlowSplit {
    SlowSplit(qint64 bufferSize, qint64 size)
    {
        win.w->setProgressClock([this] { return clock; });
        CopyOptions slow;
        slow.allowKernelCopy = false;
        slow.bufferSize = bufferSize;
        win.w->setCopyOptions(slow);
        writeRandomFile(dir.filePath("a.bin"), size);
        win.prepareSplit(dir.filePath("a.bin"), "100", 1);
    }
    Window win{"de_DE"};
    qint64 clock = 0;
    QTemporaryDir dir;
};

class TestWindowControls : public QObject {
    Q_OBJECT
private slots:
    // A preset fills in the size and unit as if typed: the count follows.
    void presets_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("count");
        QTest::addColumn<qint64>("maxPartSize");
        QTest::newRow("FAT32, German") << "de_DE" << 0 << "FAT32-Stick (4095 MB)" << "6 Dateien" << (4095LL << 20);
        QTest::newRow("FAT32, English") << "en_US" << 0 << "FAT32 stick (4095 MB)" << "6 files" << (4095LL << 20);
        QTest::newRow("CD") << "en_US" << 1 << "CD (700 MB)" << "30 files" << (700LL << 20);
        QTest::newRow("DVD") << "de_DE" << 2 << "DVD (4482 MB)" << "5 Dateien" << (4482LL << 20);
        QTest::newRow("mail") << "de_DE" << 3 << "E-Mail-Anhang (17 MB)" << "1.205 Dateien" << (17LL << 20);
    }
    void presets()
    {
        QFETCH(QString, locale);
        QFETCH(int, item);
        QFETCH(QString, entry);
        QFETCH(QString, count);
        QFETCH(qint64, maxPartSize);
        Window win(locale.toLatin1().constData());
        QTemporaryDir dir;
        writeSparseFile(dir.filePath("video"), 20LL << 30);
        win.choose(dir.filePath("video"));
        win.setSize("1", 1);
        QAction* preset = presetMenu(win)->actions().at(item);
        QCOMPARE(preset->text(), entry);
        preset->trigger();
        QCOMPARE(win.text("EditMAX"), QLocale().toString(maxPartSize >> 20)); // grouped as the language does
        QCOMPARE(win.units().at(control<QComboBox>(*win.w, "ComboBoxBYTE")->currentIndex()), "MB");
        QCOMPARE(win.text("LabelPRTT"), count);
        QVERIFY2(win.text("LabelPartSizeRead").contains(": " + QLocale().toString(maxPartSize) + " "),
                 qPrintable(win.text("LabelPartSizeRead")));
        QVERIFY(win.startEnabled());
    }

    // The FAT32 preset gives parts a FAT32 stick takes: below 4 GiB.
    void fat32PresetFitsFat32()
    {
        Window win("en_US");
        QTemporaryDir dir;
        writeSparseFile(dir.filePath("video"), 6LL << 30);
        win.choose(dir.filePath("video"));
        presetMenu(win)->actions().at(0)->trigger();
        QVERIFY(win.text("LabelPartSizeRead").startsWith("Part size: 4,293,918,720 bytes ")); // under 4,294,967,295
        win.click("ToolButtonD");
        QCOMPARE(presetMenu(win)->actions().at(0)->text(), "FAT32-Stick (4095 MB)");
    }

    // During a run the bar shows the percentage, after two seconds the time
    // left, in the active language; after the run the percentage alone.
    void progressText()
    {
        SlowSplit slow(64, 2000000);
        Window& win = slow.win;
        qint64& clock = slow.clock;
        auto* bar = control<QProgressBar>(*win.w, "ProgressBar1");
        QVERIFY(!bar->isTextVisible());
        QStringList seen;
        connect(bar, &QProgressBar::valueChanged, win.w.get(), [&](int value) {
            // Each percent takes half a second: 20 % are reached after
            // 9.5 s, so the run takes 47.5 s and 38 s are left.
            if (value == 20 && seen.isEmpty()) {
                seen << bar->text();
                clock += 4000;
                seen << win.w->progressText();
                win.click("ToolButtonEN");
                seen << bar->text();
            }
            clock += 500;
        });
        QVERIFY(win.run("ToolButtonGOS", 1));
        QVERIFY(bar->isTextVisible());
        QCOMPARE(seen.size(), 3);
        QCOMPARE(seen[0], "20 % – noch 0:38");
        QCOMPARE(seen[1], "20 % – noch 0:34");
        QCOMPARE(seen[2], "20 % – 0:34 left");
        QCOMPARE(bar->text(), "100 %");
    }

    // A run stopped part way shows the stop on the bar, not the percentage
    // it reached; switching the language afterwards shows the stop in the
    // new language, and no time left for a run that is not going.
    void progressTextAfterAStop()
    {
        SlowSplit slow(7, 4000000);
        Window& win = slow.win;
        qint64& clock = slow.clock;
        auto* bar = control<QProgressBar>(*win.w, "ProgressBar1");
        connect(bar, &QProgressBar::valueChanged, win.w.get(), [&](int value) {
            if (value > 0 && clock == 0) {
                clock += 4000;
                win.click("ToolButtonSTOP");
            }
        });
        QVERIFY(win.run("ToolButtonGOS", 1));
        QCOMPARE(win.last().message.text, "Bearbeitung abgebrochen");
        QCOMPARE(bar->text(), "Bearbeitung abgebrochen");
        QCOMPARE(bar->value(), 0);
        clock += 1000;
        win.click("ToolButtonEN");
        QCOMPARE(bar->text(), "processing aborted");
    }

    // Buttons designed for one width grow to show their captions whole, at
    // a large font too; the progress bar is tall enough for its text.
    void controlsFitTheirTexts_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("points");
        QTest::newRow("German") << "de_DE" << 0;
        QTest::newRow("German, 12 pt") << "de_DE" << 12;
        QTest::newRow("English, 12 pt") << "en_US" << 12;
    }
    void controlsFitTheirTexts()
    {
        QFETCH(QString, locale);
        QFETCH(int, points);
        const QFont before = QApplication::font();
        if (points) {
            QFont font = before;
            font.setPointSize(points);
            QApplication::setFont(font);
        }
        {
            Window win(locale.toLatin1().constData());
            QTest::qWait(20);
            for (QToolButton* button : win.w->findChildren<QToolButton*>()) {
                if (button->isVisible())
                    QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->objectName()));
            }
            // The tool bar holds every button, the place kept for Stop too.
            auto* toolBar = control<QWidget>(*win.w, "ToolBar1");
            QVERIFY2(control<QWidget>(*win.w, "ToolButtonEN")->geometry().right() < toolBar->width(),
                     qPrintable(QString::number(control<QWidget>(*win.w, "ToolButtonEN")->geometry().right())));
            auto* bar = control<QProgressBar>(*win.w, "ProgressBar1");
            QVERIFY(bar->height() >= bar->fontMetrics().height() + 2);
            QVERIFY(bar->geometry().bottom() < win.w->height());
            auto* pages = control<QWidget>(*win.w, "PageControl1");
            QVERIFY(!pages->geometry().intersects(bar->geometry()));
            QVERIFY(!pages->geometry().intersects(control<QWidget>(*win.w, "ToolBar1")->geometry()));
            auto* preset = control<QWidget>(*win.w, "ToolButtonPRESET");
            QVERIFY(preset->geometry().left() >= control<QWidget>(*win.w, "ComboBoxBYTE")->geometry().right());
            QVERIFY(preset->geometry().right() < control<QWidget>(*win.w, "LabelPRTT")->geometry().left());
        }
        QApplication::setFont(before);
    }

    // The file and folder fields start and end in one column on both pages,
    // and their "..." buttons in another, at the designed size and wider.
    void fieldsAndButtonsInColumns_data()
    {
        QTest::addColumn<int>("widenBy");
        QTest::newRow("designed size") << 0;
        QTest::newRow("wider") << 150;
    }
    void fieldsAndButtonsInColumns()
    {
        QFETCH(int, widenBy);
        Window win("de_DE");
        win.w->resize(win.w->width() + widenBy, win.w->height());
        auto* pages = control<QTabWidget>(*win.w, "PageControl1");
        const auto placeOf = [&](const char* name) {
            auto* widget = control<QWidget>(*win.w, name);
            return QRect(widget->mapTo(win.w.get(), QPoint(0, 0)), widget->size());
        };
        QList<QRect> fields, buttons;
        for (int page : {0, 1}) {
            pages->setCurrentIndex(page);
            QTest::qWait(20);
            const bool split = page == 0;
            fields << placeOf(split ? "EditFNT" : "EditFNK") << placeOf(split ? "EditDIRT" : "EditDIRK");
            buttons << placeOf(split ? "ButtonFNT" : "ButtonFNK") << placeOf(split ? "ButtonDIRT" : "ButtonDIRK");
        }
        for (const QRect& field : fields) {
            QCOMPARE(field.left(), fields[0].left());
            QCOMPARE(field.right(), fields[0].right());
        }
        for (const QRect& button : buttons) {
            QCOMPARE(button.left(), buttons[0].left());
            QCOMPARE(button.width(), buttons[0].width());
            QVERIFY(button.left() > fields[0].right());
        }
        // The figures below stay clear of the rows.
        QVERIFY(placeOf("LabelFS").top() > fields[1].bottom());
        QVERIFY(placeOf("CheckBoxDELK").top() > fields[3].bottom());
    }

    // Nothing in the tool bar or below it moves when Stop shows for a run,
    // when the language is switched during it, or when Stop hides at its end.
    void nothingMovesWhenStopShows_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("German") << "de_DE";
        QTest::newRow("English") << "en_US";
    }
    void nothingMovesWhenStopShows()
    {
        QFETCH(QString, locale);
        SlowSplit slow(7, 4000000);
        Window& win = slow.win;
        if (locale == "en_US")
            win.click("ToolButtonEN");
        QTest::qWait(20);
        const QStringList names{"ToolButtonEND", "ToolButtonGOS", "ToolButton1", "ToolButtonD", "ToolButtonEN",
                                "ToolBar1", "PageControl1", "ProgressBar1"};
        const auto places = [&] {
            QStringList list;
            for (const QString& name : names) {
                const QWidget* widget = control<QWidget>(*win.w, name.toLatin1().constData());
                list << name + QString(" %1,%2 %3x%4").arg(widget->x()).arg(widget->y()).arg(widget->width()).arg(widget->height());
            }
            return list;
        };
        const QStringList before = places();
        QStringList during, switched;
        bool stopShown = false;
        auto* bar = control<QProgressBar>(*win.w, "ProgressBar1");
        connect(bar, &QProgressBar::valueChanged, win.w.get(), [&](int value) {
            if (value > 0 && during.isEmpty()) {
                QApplication::processEvents(); // let the tool bar lay itself out
                stopShown = control<QToolButton>(*win.w, "ToolButtonSTOP")->isVisible();
                during = places();
                // Nor does a switch of the language mid-run (Stop's caption changes).
                win.click(locale == "de_DE" ? "ToolButtonEN" : "ToolButtonD");
                QApplication::processEvents();
                switched = places();
                win.click("ToolButtonSTOP");
            }
        });
        QVERIFY(win.run("ToolButtonGOS", 1));
        QVERIFY(stopShown);
        QCOMPARE(during, before);
        QCOMPARE(switched, before);
        QTest::qWait(20);
        QCOMPARE(places(), before);
    }

    // The flag of the language shown is checked, and drawn so: framed in
    // the highlight colour. A screen reader hears the checked state and
    // "active language"; the flags keep their sizes when the language changes.
    void activeFlagMarked_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("active");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("description");
        QTest::newRow("German") << "de_DE" << "ToolButtonD" << "ToolButtonEN" << "aktive Sprache";
        QTest::newRow("English") << "en_US" << "ToolButtonEN" << "ToolButtonD" << "active language";
    }
    void activeFlagMarked()
    {
        QFETCH(QString, locale);
        QFETCH(QString, active);
        QFETCH(QString, other);
        QFETCH(QString, description);
        Window win(locale.toLatin1().constData());
        QTest::qWait(20);
        auto* on = control<QToolButton>(*win.w, active.toLatin1().constData());
        auto* off = control<QToolButton>(*win.w, other.toLatin1().constData());
        const QSize onSize = on->size(), offSize = off->size();
        QAccessibleInterface* onAccessible = QAccessible::queryAccessibleInterface(on);
        QAccessibleInterface* offAccessible = QAccessible::queryAccessibleInterface(off);
        QVERIFY(onAccessible->state().checkable && onAccessible->state().checked);
        QVERIFY(offAccessible->state().checkable && !offAccessible->state().checked);
        QCOMPARE(onAccessible->text(QAccessible::Description), description);
        QVERIFY(offAccessible->text(QAccessible::Description) != description); // its hint, the language's name

        const QColor highlight = on->palette().color(QPalette::Highlight);
        const auto framed = [&](QToolButton* flag) {
            const QImage image = flag->grab().toImage();
            const qreal ratio = image.devicePixelRatio();
            const int y = int(image.height() / ratio / 2 * ratio);
            return image.pixelColor(0, y) == highlight && image.pixelColor(image.width() - 1, y) == highlight;
        };
        QVERIFY(framed(on));
        QVERIFY(!framed(off));

        off->click();
        QTest::qWait(20);
        QVERIFY(framed(off));
        QVERIFY(!framed(on));
        QCOMPARE(offAccessible->text(QAccessible::Description), description == "aktive Sprache" ? "active language" : "aktive Sprache");
        QVERIFY(!onAccessible->text(QAccessible::Description).contains("ktive"));
        QCOMPARE(on->size(), onSize);
        QCOMPARE(off->size(), offSize);
    }

    // What a screen reader says for each control, in both languages.
    void accessibleNames_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("names"); // object name = spoken name
        QTest::newRow("German") << "de_DE"
                                << QStringList{"ToolButtonEND=Schließen", "ToolButtonD=Deutsch", "ToolButtonEN=English",
                                               "ButtonFNT=Datei auswählen", "EditFNT=zu teilende Datei",
                                               "EditMAX=max. Dateigröße", "EditFNK=zu klebende Datei",
                                               "ToolButtonPRESET=Vorgabe für die Teilgröße"};
        QTest::newRow("English") << "en_US"
                                 << QStringList{"ToolButtonEND=Close", "ToolButtonD=Deutsch", "ToolButtonEN=English",
                                                "ButtonFNK=select file", "EditFNT=file to cut", "EditMAX=max. file size"};
    }
    void accessibleNames()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, names);
        Window win(locale.toLatin1().constData());
        for (const QString& pair : names) {
            QWidget* widget = control<QWidget>(*win.w, pair.section('=', 0, 0).toLatin1().constData());
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            QCOMPARE(accessible->text(QAccessible::Name), pair.section('=', 1));
        }
        QCOMPARE(control<QWidget>(*win.w, "ToolButtonD")->toolTip(), "Deutsch");
        for (QAbstractButton* button : win.w->findChildren<QAbstractButton*>()) {
            if (button->parent()->objectName() != "qt_tabwidget_tabbar") // Qt's scroll arrows, hidden
                QVERIFY2(!QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name).isEmpty(),
                     qPrintable(button->objectName()));
        }
    }
};

QTEST_MAIN(TestWindowControls)
#include "tst_windowcontrols.moc"
