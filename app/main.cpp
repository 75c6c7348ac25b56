#include "BatchCommand.h"
#include "CommandLine.h"
#include "EndSignals.h"
#include "ParzelloMain.h"
#include "SplitPage.h"

#include <QApplication>
#include <optional>

namespace {
void setIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("Parzello"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PARZELLO_VERSION));
}
}

int main(int argc, char* argv[])
{
    // --help, --version and wrong arguments are answered before any window
    // system is touched, so they work without a display. Qt's own window
    // options are known only to QApplication: then it reads them first.
    std::optional<CommandLine> line;
    // As the system passed them, before any decoding or Qt taking its own out.
    QList<QByteArray> rawArguments;
    for (int i = 0; i < argc; ++i)
        rawArguments << QByteArray(argv[i]);
    {
        QCoreApplication reader(argc, argv);
        setIdentity();
        if (!hasQtWindowOptions(QCoreApplication::arguments()))
            line = readCommandLine(QCoreApplication::arguments(), rawArguments);
        // The batch forms run here, under the core application alone, so
        // they need no display.
        if (line && (line->outcome == CommandLine::Outcome::Split || line->outcome == CommandLine::Outcome::Join
                     || line->outcome == CommandLine::Outcome::Verify))
            return runBatch(*line);
    }
    if (line && line->outcome != CommandLine::Outcome::OpenWindow)
        return reportCommandLine(*line);

    QApplication app(argc, argv);
    setIdentity();
    QApplication::setDesktopFileName(QStringLiteral("org.parzello.Parzello"));
    if (!line) {
        line = readCommandLine(QCoreApplication::arguments(), rawArguments);
        if (line->outcome == CommandLine::Outcome::Split || line->outcome == CommandLine::Outcome::Join
            || line->outcome == CommandLine::Outcome::Verify)
            return runBatch(*line);
        if (line->outcome != CommandLine::Outcome::OpenWindow)
            return reportCommandLine(*line);
    }
    ParzelloMain window;
    window.show();
    closeWindowsOnEndSignals();
    // Once the window is up, so a notice about the file has a window to sit on.
    if (!line->file.isEmpty())
        QMetaObject::invokeMethod(
            &window, [&window, file = line->file] { window.openFile(file); }, Qt::QueuedConnection);
    if (line->preset >= 0)
        QMetaObject::invokeMethod(
            &window,
            [&window, preset = line->preset] {
                if (auto* page = window.findChild<SplitPage*>())
                    page->choosePreset(preset);
            },
            Qt::QueuedConnection);
    return app.exec();
}
