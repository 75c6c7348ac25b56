#include "DialogPort.h"
#include "ModalWatch.h"

#include <QApplication>
#include <QClipboard>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

// The real message box: what it shows and how wide it grows.
class TestDialogPort : public QObject {
    Q_OBJECT

    struct Seen {
        QString text, informative;
        Qt::TextFormat informativeFormat = Qt::AutoText;
        int width = 0, titleWidth = 0;
        bool wrappedTwin = false;
        bool shown = false; // a message box opened and was looked at
    };
    // Shows the message through the real port and looks at the open box.
    static Seen show(const DialogPort::Message& message)
    {
        Seen seen;
        const ModalWatch watch([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) {
                modal->close();
                return;
            }
            seen.shown = true;
            seen.text = box->text();
            seen.informative = box->informativeText();
            if (auto* label = box->findChild<QLabel*>("qt_msgbox_informativelabel"))
                seen.informativeFormat = label->textFormat();
            seen.width = box->width();
            QFont bold = box->font();
            bold.setBold(true);
            seen.titleWidth = QFontMetrics(bold).horizontalAdvance(box->windowTitle());
            for (QLabel* label : box->findChildren<QLabel*>())
                seen.wrappedTwin |= label->objectName().endsWith("_wrapped") && label->isVisible();
            box->done(0);
        });
        QtDialogPort port;
        port.showMessage(nullptr, message, {"OK", "&Ja", "&Nein"});
        seen.shown = seen.shown && watch.seen();
        return seen;
    }

private slots:
    // A key pressed in the real box: the finish notice ("Open folder" and
    // OK) closes with Esc as with OK; a question's Esc is No.
    void keysInTheBox_data()
    {
        QTest::addColumn<bool>("question");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("answer");
        QTest::newRow("finish, Esc") << false << int(Qt::Key_Escape) << int(DialogPort::Answer::Ok);
        QTest::newRow("finish, Enter") << false << int(Qt::Key_Return) << int(DialogPort::Answer::Ok);
        QTest::newRow("question, Esc") << true << int(Qt::Key_Escape) << int(DialogPort::Answer::No);
        QTest::newRow("question, Enter on No") << true << int(Qt::Key_Return) << int(DialogPort::Answer::No);
    }
    void keysInTheBox()
    {
        QFETCH(bool, question);
        QFETCH(int, key);
        QFETCH(int, answer);
        DialogPort::Message message{"5 parts written to /tmp", "Cut finished", DialogPort::Icon::Information};
        if (question) {
            message.buttons = DialogPort::Buttons::YesNo;
            message.defaultButton = Notice::DefaultButton::No;
        } else {
            message.extraButton = "Open folder";
        }
        bool open = false;
        const ModalWatch watch([&](QWidget* box) {
            QTest::keyClick(box, Qt::Key(key));
            // A box that ignored the key is closed so the test goes on.
            QTimer::singleShot(200, box, [&open, box] {
                open = box->isVisible();
                box->close();
            });
        });
        QtDialogPort port;
        const DialogPort::Answer got = port.showMessage(nullptr, message, {"OK", "&Yes", "&No"});
        QVERIFY(watch.seen());
        QVERIFY(!open);
        QCOMPARE(int(got), answer);
    }

    // The number dialog starts at the lowest count asked for, and is wide
    // enough for its title beside a title bar's icon and buttons.
    void numberDialog()
    {
        int value = 0, minimum = 0, maximum = 0, width = 0, titleWidth = 0;
        const ModalWatch watch([&](QWidget* modal) {
            if (auto* dialog = qobject_cast<QInputDialog*>(modal)) {
                value = dialog->intValue();
                minimum = dialog->intMinimum();
                maximum = dialog->intMaximum();
                width = dialog->width();
                QFont bold = dialog->font();
                bold.setBold(true);
                titleWidth = QFontMetrics(bold).horizontalAdvance(dialog->windowTitle());
                dialog->setIntValue(7);
                dialog->accept();
            } else {
                modal->close();
            }
        });
        QtDialogPort port;
        const std::optional<qint64> got = port.askNumber(nullptr, {"Into N equal parts", "Number of parts:", 2, 9999});
        QVERIFY(watch.seen());
        QCOMPARE(value, 2);
        QCOMPARE(minimum, 2);
        QCOMPARE(maximum, 9999);
        QVERIFY2(width >= titleWidth + 140, qPrintable(QString("%1 for a title of %2").arg(width).arg(titleWidth)));
        QCOMPARE(got, std::optional<qint64>(7));
    }

    void overwriteQuestionNamesTheFile()
    {
        const QString name = "/tmp/<b>a</b>.bin";
        const Seen seen = show({"Überschreiben?", "Zieldatei existiert bereits", DialogPort::Icon::Warning,
                                DialogPort::Buttons::YesNo, name});
        QVERIFY(seen.shown);
        QCOMPARE(seen.text, "Überschreiben?");
        QCOMPARE(seen.informative, name);
        QCOMPARE(seen.informativeFormat, Qt::PlainText);
        QVERIFY2(seen.width > seen.titleWidth + 100, qPrintable(QString::number(seen.width)));
    }

    // A long name wraps inside the screen; the box's text stays the name.
    void longNamesStayOnTheScreen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("twin");
        QTest::newRow("long path") << "/home/" + QString(60, 'a') + "/" + QString(60, 'b') + "/" + QString(60, 'c') + "/" + QString(60, 'd') << false;
        QTest::newRow("long name without a slash") << "/tmp/" + QString(250, u'ß') << true;
    }
    void longNamesStayOnTheScreen()
    {
        QFETCH(QString, text);
        QFETCH(bool, twin);
        const Seen seen = show({text, "Fehler 36", DialogPort::Icon::Error, DialogPort::Buttons::Ok, "x"});
        QVERIFY(seen.shown);
        QCOMPARE(seen.text, text);
        QVERIFY(seen.width <= QGuiApplication::primaryScreen()->availableGeometry().width());
        QCOMPARE(seen.wrappedTwin, twin);
    }

    // A folder's path in a question: on lines that end only at a '/' (or
    // inside a name wider than the box), copied as it is spelled, nothing
    // invisible added; Enter answers the default, No.
    void pathWrapsAtSlashesAndCopiesAsSpelled_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("long, with blanks and dashes")
            << "/media/user/USB STICK - backup/" + QString(30, u'ä') + "/videos 2026-12-16/<b>raw</b>/" + QString(40, 'x');
        QTest::newRow("a name wider than the box") << "/tmp/" + QString(250, u'ß') + "/end";
        QTest::newRow("a newline in a name") << "/tmp/two\nlines/" + QString(50, 'y') + "/" + QString(50, 'z');
        QTest::newRow("short") << "/tmp";
    }
    void pathWrapsAtSlashesAndCopiesAsSpelled()
    {
        QFETCH(QString, path);
        QStringList lines;
        QString copied, selectionCopied;
        bool found = false;
        const ModalWatch watch([&](QWidget* modal) {
            auto* view = modal->findChild<QTextEdit*>("PathView");
            found = view && view->isVisible() && view->isReadOnly();
            if (view) {
                lines = view->document()->toRawText().replace(QChar(QChar::ParagraphSeparator), u'\n').split(
                    QChar(QChar::LineSeparator));
                view->selectAll();
                view->copy();
                copied = QGuiApplication::clipboard()->text();
                // Part of it, from inside the second line to its end.
                QTextCursor cursor = view->textCursor();
                cursor.setPosition(3);
                cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
                view->setTextCursor(cursor);
                view->copy();
                selectionCopied = QGuiApplication::clipboard()->text();
            }
            QTest::keyClick(modal, Qt::Key_Return);
        });
        DialogPort::Message question{"Replace?", "Parts already exist", DialogPort::Icon::Warning,
                                     DialogPort::Buttons::YesNo, "2 parts"};
        question.defaultButton = Notice::DefaultButton::No;
        question.path = path;
        QtDialogPort port;
        const DialogPort::Answer answer = port.showMessage(nullptr, question, {"OK", "&Ja", "&Nein"});
        QVERIFY(watch.seen());
        QVERIFY(found);
        QCOMPARE(answer, DialogPort::Answer::No);
        QCOMPARE(copied, path);
        QCOMPARE(selectionCopied, path.mid(3));
        QCOMPARE(lines.join(QString()), path);
        // Only a name wider than the box is cut inside.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            QVERIFY2(lines[i].endsWith(u'/') || lines[i + 1].startsWith(u'ß'), qPrintable(lines[i]));
        if (path.size() > 100)
            QVERIFY(lines.size() > 1);
    }
};

QTEST_MAIN(TestDialogPort)
#include "tst_dialogport.moc"
