#include "BatchCommand.h"
#include "CommandLine.h"
#include "ProgramIdentity.h"
#include "WindowMain.h"

#include <QCoreApplication>

namespace {
// --help, --version, a usage error, a name that cannot be opened and the
// batch forms need no window system: they run on a QCoreApplication, so
// they work without a display.
int runWithoutWindow(int& argc, char** argv, const QList<QByteArray>& rawArguments)
{
    QCoreApplication app(argc, argv);
    setProgramIdentity();
    const CommandLine line = readCommandLine(QCoreApplication::arguments(), rawArguments);
    return isBatch(line) ? runBatch(line) : reportCommandLine(line);
}
}

int main(int argc, char* argv[])
{
    // As the system passed them, before any decoding or Qt taking its own out.
    QList<QByteArray> rawArguments;
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        rawArguments << QByteArray(argv[i]);
        arguments << QString::fromLocal8Bit(argv[i]); // as QCoreApplication decodes them
    }
    setProgramIdentity();
    if (wantsWindow(arguments, rawArguments))
        return runWindow(argc, argv, rawArguments);
    return runWithoutWindow(argc, argv, rawArguments);
}
