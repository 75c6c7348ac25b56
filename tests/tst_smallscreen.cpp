#include "DialogPort.h"
#include "Info.h"
#include "ModalWatch.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

// Every dialog of the window on a 1280×800 screen at scale factor 2: the
// offscreen platform is given that screen before the application starts,
// so the window sees 640×400 logical pixels, as on such a laptop.
namespace {
constexpr QSize ScreenPixels(1280, 800);

QRect screenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Where a dialog opened by open() lay when it was shown; it is closed then.
QRect shownDialog(const std::function<void()>& open)
{
    QRect seen;
    const ModalWatch watch([&](QWidget* dialog) {
        QApplication::processEvents();
        seen = dialog->frameGeometry();
        dialog->close();
    });
    open();
    return seen;
}
}

class TestSmallScreen : public QObject {
    Q_OBJECT
private slots:
    void screenIsSmall()
    {
        QCOMPARE(screenArea().size(), ScreenPixels / 2);
    }

    void dialogsFitTheScreen_data()
    {
        QTest::addColumn<QString>("dialog");
        for (const char* dialog : {"file", "folder", "number", "message", "info"})
            QTest::newRow(dialog) << dialog;
    }
    void dialogsFitTheScreen()
    {
        QFETCH(QString, dialog);
        Window win("en_US");
        QtDialogPort port;
        QWidget* parent = win.w.get();
        const QRect seen = shownDialog([&] {
            if (dialog == "file")
                port.chooseFile(parent, {"Select file", QString(), QDir::homePath()});
            else if (dialog == "folder")
                port.chooseFolder(parent, "Select target folder", QDir::homePath());
            else if (dialog == "number")
                port.askNumber(parent, {"Into N equal parts", "Number of parts:", 2, 9999});
            else if (dialog == "message")
                port.showMessage(parent,
                                 {"A run is still in progress. Stop it and close Parzello?", "Run in progress",
                                  Notice::Icon::Warning, Notice::Buttons::YesNo,
                                  "Stopping leaves nothing half-written behind. With “No” the run goes on.",
                                  Notice::DefaultButton::No},
                                 {"OK", "&Yes", "&No"});
            else
                control<QToolButton>(*win.w, "ToolButton1")->click();
        });
        QVERIFY(seen.isValid());
        QVERIFY2(screenArea().contains(seen), qPrintable(QString("%1,%2 %3x%4 on %5x%6")
                                                             .arg(seen.x()).arg(seen.y()).arg(seen.width())
                                                             .arg(seen.height()).arg(screenArea().width())
                                                             .arg(screenArea().height())));
    }

    // The main window itself fits too, with its tool bar and both pages.
    void windowFitsTheScreen()
    {
        Window win("de_DE");
        QTest::qWait(20);
        QVERIFY(screenArea().contains(win.w->frameGeometry()));
    }
};

int main(int argc, char** argv)
{
    // A screen of its own for this program, before Qt reads the platform.
    QTemporaryDir dir;
    QFile config(dir.filePath("screen.json"));
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    config.write(QStringLiteral(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": %1, "height": %2,
                                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                     .arg(ScreenPixels.width())
                     .arg(ScreenPixels.height())
                     .toUtf8());
    config.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestSmallScreen test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_smallscreen.moc"
