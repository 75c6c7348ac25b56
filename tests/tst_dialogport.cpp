#include "DialogPort.h"
#include "ModalWatch.h"

#include <QApplication>
#include <QClipboard>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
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
