#include "BatchCommand.h"

#include "ExitClass.h"
#include "JoinStart.h"
#include "PartSizing.h"
#include "RunProgress.h"
#include "RunReport.h"
#include "SplitStart.h"
#include "SysFile.h"
#include "TextCatalogue.h"

#include <QCoreApplication>
#include <QLocale>

#include <atomic>
#include <cerrno>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <csignal>
#include <unistd.h>
#endif

namespace {
// The run polls this flag between blocks; a signal handler may only store
// to a lock-free atomic, and that is all it does.
std::atomic<bool>* stopFlag = nullptr;
static_assert(std::atomic<bool>::is_always_lock_free);

#ifdef Q_OS_UNIX
void onEndSignal(int)
{
    if (stopFlag)
        stopFlag->store(true);
}
#endif

void stopOnEndSignals(RunControl& control)
{
    stopFlag = &control.stopRequested;
#ifdef Q_OS_UNIX
    struct sigaction action = {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
    // A closed terminal or pipe must not end the program before it cleans up.
    ::signal(SIGPIPE, SIG_IGN);
#endif
}

bool stderrIsTerminal()
{
#ifdef Q_OS_UNIX
    return ::isatty(STDERR_FILENO) == 1;
#else
    return false;
#endif
}

void print(std::FILE* stream, const QString& text)
{
    std::fputs((text + u'\n').toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// A notice as lines: text, the name or explanation below it, and the caption
// where it carries an error number.
void printNotice(const Notice& notice)
{
    QString text = QCoreApplication::applicationName() + QStringLiteral(": ") + notice.text;
    if (!notice.informative.isEmpty())
        text += u'\n' + notice.informative;
    if (!notice.caption.isEmpty())
        text += QStringLiteral(" (") + notice.caption + u')';
    print(notice.icon == Notice::Icon::Information ? stdout : stderr, text);
}

int exitCodeOf(const RunResult& result)
{
    return int(exitClassOf(result));
}

class Progress {
public:
    Progress(bool shown, Language language) : m_shown(shown), m_language(language) {}
    void attach(RunControl& control)
    {
        if (!m_shown)
            return;
        m_progress.start();
        control.percentChanged = [this](int percent) {
            m_progress.setPercent(percent);
            std::fputs(("\r" + m_progress.text(m_language) + QStringLiteral("    ")).toLocal8Bit().constData(), stderr);
            std::fflush(stderr);
        };
    }
    void end()
    {
        if (m_shown)
            std::fputs("\n", stderr);
    }

private:
    bool m_shown;
    Language m_language;
    RunProgress m_progress;
};

int runSplit(const CommandLine& line, Language language, RunControl& control, Progress& progress)
{
    const FileStatus status = statusOf(line.file, true);
    if (status.kind == FileKind::Missing) {
        printNotice(missingFileNotice(language, line.file));
        return ExitFailed;
    }
    // A pipe, device or folder has no size to cut by: say what it is, not
    // that it is empty.
    if (status.kind != FileKind::Regular) {
        printNotice(splitRefusalNotice(RunResult::failed(RunResult::NotRegular, line.file, 0), language));
        return ExitFailed;
    }
    qint64 partSize = line.partSize;
    if (line.equalParts > 0) {
        const EqualParts equal = equalPartsFor(status.size, line.equalParts);
        partSize = qMax<qint64>(1, equal.partSize);
        if (!line.quiet)
            print(stdout, GetTextOrDefault(QStringLiteral("IDS_161"), language)
                              .arg(QLocale().toString(equal.count), QLocale().toString(equal.partSize)));
    }
    SplitShown shown;
    shown.sourceField = line.file;
    shown.measuredName = line.file;
    shown.totalSize = status.size;
    shown.maxPartSize = partSize;
    SplitStart start = planSplit(shown, line.into);
    if (start.kind == SplitStart::Refused) {
        printNotice(splitRefusalNotice(start.refusal, language));
        return int(exitClassOf(start.refusal));
    }
    if (start.kind != SplitStart::Run) { // an empty file, or one that changed while it was measured
        const RunResult empty = RunResult::failed(RunResult::OpenSource, line.file, status.size == 0 ? 0 : EAGAIN);
        printNotice(status.size == 0 ? Notice{GetTextOrDefault(QStringLiteral("IDS_109"), language)}
                                     : splitRefusalNotice(empty, language));
        return ExitFailed;
    }
    progress.attach(control);
    const RunResult result = splitFile(start.request, control);
    progress.end();
    const QList<Notice> notices = describeSplitResult(result, language);
    for (const Notice& notice : notices) {
        if (!line.quiet || notice.icon != Notice::Icon::Information)
            printNotice(notice);
    }
    return exitCodeOf(result);
}

int runJoin(const CommandLine& line, Language language, RunControl& control, Progress& progress)
{
    const QString result = joinBaseForTyped(line.file);
    JoinStart start = planJoin(result, nullptr, line.into);
    if (start.kind == JoinStart::Refused) {
        printNotice(describeJoinResult(start.refusal, result, language));
        return int(exitClassOf(start.refusal));
    }
    if (start.kind != JoinStart::Run && start.kind != JoinStart::AskBeforeReplacing) {
        printNotice(missingFileNotice(language, partFileName(result, 1)));
        return ExitFailed;
    }
    start.request.deleteParts = line.deleteParts;
    const QString written = start.destination;
    if (start.kind == JoinStart::AskBeforeReplacing && !line.force) {
        print(stderr, QCoreApplication::applicationName() + QStringLiteral(": ")
                          + GetTextOrDefault(QStringLiteral("IDS_162"), language) + written);
        return ExitRefused;
    }
    progress.attach(control);
    const RunResult run = joinParts(start.request, control);
    progress.end();
    const Notice notice = describeJoinResult(run, written, language);
    if (!line.quiet || notice.icon != Notice::Icon::Information)
        printNotice(notice);
    return exitCodeOf(run);
}
}

int runBatch(const CommandLine& line)
{
    const Language language = startupLanguage(QLocale());
    RunControl control;
    stopOnEndSignals(control);
    Progress progress(!line.quiet && stderrIsTerminal(), language);
    const int code = line.outcome == CommandLine::Outcome::Split ? runSplit(line, language, control, progress)
                                                                  : runJoin(line, language, control, progress);
    stopFlag = nullptr;
    return code;
}
