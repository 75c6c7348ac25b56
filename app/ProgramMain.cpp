#include "BatchCommand.h"
#include "CommandLine.h"
#include "ProgramIdentity.h"
#include "ProgramMain.h"
#include "Text.h"
#include "WindowMain.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLocale>
#include <QStringList>

#include <cstdio>
#include <optional>

namespace {
// Beside the program (the build folder, Windows), then where the install
// puts it relative to the program's folder.
QStringList windowModuleCandidates()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    return {programFolder.filePath(QStringLiteral(PARZELLO_WINDOW_MODULE)),
            programFolder.filePath(QStringLiteral(PARZELLO_WINDOW_DIR "/" PARZELLO_WINDOW_MODULE))};
}

int openWindow(const QStringList& candidates, int& argc, char** argv, const QList<QByteArray>& rawArguments,
               const CommandLine* line)
{
    QString why;
    for (const QString& path : candidates) {
        QLibrary module(path);
        const QFileInfo file(path);
        if (!file.exists()) // QLibrary would try other names and folders
            continue;
        if (!file.isFile()) { // opening a named pipe put there would wait forever
            why = path;
            break;
        }
        if (auto windowMain = reinterpret_cast<WindowMainFunction>(module.resolve(WindowMainSymbol)))
            return windowMain(argc, argv, rawArguments, line);
        why = module.errorString();
    }
    if (why.isEmpty())
        why = candidates.join(QStringLiteral(", "));
    const QString text = GetTextOrDefault(Text::InstallationIncomplete, startupLanguage(QLocale())).arg(why);
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    return 1;
}
}

extern "C" Q_DECL_EXPORT int parzelloProgramMain(int argc, char** argv)
{
    // --help, --version, wrong arguments and the batch forms are answered
    // before any window system is touched, so they work without a display
    // and without loading the window's libraries. Qt's own window options
    // are known only to QApplication: then it reads them first.
    std::optional<CommandLine> line;
    // As the system passed them, before any decoding or Qt taking its own out.
    QList<QByteArray> rawArguments;
    for (int i = 0; i < argc; ++i)
        rawArguments << QByteArray(argv[i]);
    QStringList windowModule;
    {
        QCoreApplication reader(argc, argv);
        setProgramIdentity();
        if (!hasQtWindowOptions(QCoreApplication::arguments()))
            line = readCommandLine(QCoreApplication::arguments(), rawArguments);
        if (line && (line->outcome == CommandLine::Outcome::Split || line->outcome == CommandLine::Outcome::Join
                     || line->outcome == CommandLine::Outcome::Verify))
            return runBatch(*line);
        if (line && line->outcome != CommandLine::Outcome::OpenWindow)
            return reportCommandLine(*line);
        windowModule = windowModuleCandidates();
    }
    return openWindow(windowModule, argc, argv, rawArguments, line ? &*line : nullptr);
}
