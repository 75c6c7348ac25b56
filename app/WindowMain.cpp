/*
 * Starts the windowed form of the program. The folder check comes first, then the QApplication
 * takes its own options out of argv, and the command line is read from what is left. That reading
 * decides between a batch run, a report and the window. A file or preset named on the command line
 * is handed over through the event loop.
 */
#include "WindowMain.h"

#include "BatchCommand.h"
#include "CommandLine.h"
#include "EndSignals.h"
#include "ExitClass.h"
#include "ParzelloMain.h"
#include "ProgramFolder.h"
#include "ProgramIdentity.h"
#include "SplitPage.h"
#include "Text.h"
#include "WindowSystemStart.h"

#include <QApplication>
#include <QLocale>

#include <cstdio>

int runWindow(int& argc, char** argv, const QList<QByteArray>& rawArguments)
{
    // Must stay ahead of startWindowSystem: building the QApplication is what loads plugins, so a
    // refusal after it would come too late.
    if (const QString folder = folderOthersMayChange(argc > 0 ? argv[0] : nullptr); !folder.isEmpty()) {
        const QString text = GetTextOrDefault(Text::NoWindowFromSharedFolder, startupLanguage(QLocale())).arg(folder);
        std::fprintf(stderr, "Parzello: %s\n", text.toLocal8Bit().constData());
        return int(ExitClass::Failed);
    }
    const std::unique_ptr<QApplication> app = startWindowSystem(argc, argv);
    setProgramIdentity();
    QApplication::setDesktopFileName(QStringLiteral("org.parzello.Parzello"));
    // Read again now that Qt has taken its own options out.
    const CommandLine line = readCommandLine(QCoreApplication::arguments(), rawArguments);
    if (isBatch(line))
        return runBatch(line);
    if (line.outcome != CommandLine::Outcome::OpenWindow)
        return reportCommandLine(line);
    ParzelloMain window;
    window.show();
    closeWindowsOnEndSignals();
    // Once the window is up, so a notice about the file has a window to sit on.
    if (!line.file.isEmpty())
        QMetaObject::invokeMethod(
            &window, [&window, file = line.file] { window.openFile(file); }, Qt::QueuedConnection);
    // A negative preset means none was asked for. Queued calls to one receiver run in the order
    // they were posted, so the preset is chosen after openFile has been called.
    if (line.preset >= 0)
        QMetaObject::invokeMethod(
            &window,
            [&window, preset = line.preset] {
                if (auto* page = window.findChild<SplitPage*>())
                    page->choosePreset(preset);
            },
            Qt::QueuedConnection);
    return app->exec();
}
