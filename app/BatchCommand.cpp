#include "BatchCommand.h"

#include "ErrorText.h"
#include "ExitClass.h"
#include "FigureTexts.h"
#include "FindingTexts.h"
#include "JoinStart.h"
#include "PartSizing.h"
#include "SetCheck.h"
#include "SetFindings.h"
#include "RunProgress.h"
#include "RunReport.h"
#include "SplitStart.h"
#include "SysFile.h"
#include "Text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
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

// The batch's lines. The finish line and the progress are the run's output:
// the finish goes to standard output, the progress to standard error when
// that is a terminal, and --quiet silences both. Every other line is a
// message on standard error, prefixed with the program's name, --quiet or not.
class Output {
public:
    Output(bool quiet, Language language) : m_quiet(quiet), m_language(language) {}

    Language language() const { return m_language; }

    // A notice as lines: text, the name or explanation below it, and the
    // caption where it carries an error number.
    void notice(const Notice& notice) const
    {
        QString text = notice.text;
        if (!notice.informative.isEmpty())
            text += u'\n' + notice.informative;
        if (!notice.caption.isEmpty())
            text += QStringLiteral(" (") + notice.caption + u')';
        message(text);
    }
    void message(const QString& text) const
    {
        write(stderr, QCoreApplication::applicationName() + QStringLiteral(": ") + text);
    }
    void finish(const QString& text)
    {
        if (m_quiet)
            return;
        errno = 0;
        if (!write(stdout, text) && !m_stdoutError)
            m_stdoutError = errno ? errno : EIO;
    }

    // Standard output as the run leaves it: a line that could not be
    // written (a full disk, a closed pipe) fails the run, as a script
    // reading it would miss it.
    int close(int code)
    {
        errno = 0;
        if (std::fflush(stdout) != 0 && !m_stdoutError)
            m_stdoutError = errno ? errno : EIO;
        if (!m_stdoutError && std::ferror(stdout))
            m_stdoutError = EIO;
        if (!m_stdoutError)
            return code;
        const int error = m_stdoutError;
        Notice failed{GetTextOrDefault(Text::WritingStandardOutput, m_language), errorCaptionFor(error, m_language),
                      Notice::Icon::Error};
        failed.informative = errorMeaning(error, m_language);
        notice(failed);
        return code == int(ExitClass::Done) ? int(ExitClass::Failed) : code;
    }

private:
    static bool write(std::FILE* stream, const QString& text)
    {
        const bool written = std::fputs((text + u'\n').toLocal8Bit().constData(), stream) >= 0;
        return std::fflush(stream) == 0 && written;
    }

    bool m_quiet;
    Language m_language;
    int m_stdoutError = 0;
};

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

int runSplit(const CommandLine& line, Output& out, RunControl& control, Progress& progress)
{
    const Language language = out.language();
    // The size "N equal parts" divides; the plan opens the file again and
    // says what is wrong with it, if anything.
    const FileStatus status = statusOf(line.file, true);
    SplitShown shown;
    shown.sourceField = line.file;
    shown.measuredName = line.file;
    shown.totalSize = status.kind == FileKind::Regular ? status.size : 0;
    shown.maxPartSize = line.partSize;
    if (line.equalParts > 0) {
        const EqualParts equal = equalPartsFor(shown.totalSize, line.equalParts);
        shown.maxPartSize = qMax<qint64>(1, equal.partSize);
        // The finish line gives the count and size; only fewer parts than
        // asked for need a word before the run.
        if (shown.totalSize > 0 && equal.count != line.equalParts)
            out.message(equalPartsText(equal, line.equalParts, language));
    }
    const SplitStart start = planSplit(shown, line.into, {}, nullptr, line.checksums);
    switch (start.kind) {
    case SplitStart::Run:
        break;
    case SplitStart::AskBeforeReplacing:
        if (line.force)
            break;
        out.notice(batchReplaceSetRefusal(start.question, language));
        return int(ExitClass::Refused);
    case SplitStart::Refused:
        out.notice(batchSplitRefusalNotice(start.refusal, language));
        return int(exitClassOf(start.refusal));
    case SplitStart::ChangedSinceShown:
        out.notice(splitChangedNotice(language));
        return int(ExitClass::Failed);
    case SplitStart::NotAllowed: // an empty file
        out.message(GetTextOrDefault(Text::EmptyFileNoPart, language));
        return int(ExitClass::Failed);
    }
    progress.attach(control);
    const RunResult result = splitFile(start.request, control);
    progress.end();
    if (result.outcome == RunResult::Finished) {
        out.finish(splitFinishedText(result.parts, result.partSize, result.totalSize,
                                     QFileInfo(result.folder).absoluteFilePath(), language));
        if (line.checksums)
            out.finish(GetTextOrDefault(Text::ChecksumFileLabel, language)
                       + QFileInfo(splitBaseName(start.request)).absoluteDir().filePath(
                           checksumFileName(QFileInfo(line.file).fileName())));
    } else {
        for (const Notice& notice : describeSplitResult(result, language))
            out.notice(notice);
    }
    return int(exitClassOf(result));
}

// Reads the set against its checksum file: the lines go to standard
// output (they are what was asked for), and the exit code says the worst.
int runVerify(const CommandLine& line, Output& out, RunControl& control, Progress& progress)
{
    progress.attach(control);
    const SetCheck check = checkSet(joinBaseForTyped(line.file), control);
    progress.end();
    const QStringList lines = setCheckLines(check, out.language());
    if (check.checksums.status != ChecksumRead::Read)
        out.message(lines.join(u'\n'));
    else
        out.finish(lines.join(u'\n'));
    return int(exitClassOf(check));
}

int runJoin(const CommandLine& line, Output& out, RunControl& control, Progress& progress)
{
    const Language language = out.language();
    JoinStart start =
        planJoin(joinBaseForTyped(line.file), nullptr, line.into, {}, nullptr, line.deleteParts, !line.noVerify);
    // What the join page says of the set: a gap is the refusal's own text,
    // short and empty parts are warned of before the run.
    const QStringList findings = findingLines(start.findings, language);
    if (start.kind == JoinStart::Refused) {
        const bool gap = start.refusal.failure == RunResult::OpenPart && start.refusal.error == ENOENT
                         && start.findings.hasGap();
        if (gap)
            out.message(findings.constFirst());
        else
            out.notice(describeJoinResult(start.refusal, start.destination, language));
        if (start.refusal.failure == RunResult::ChecksumUnreadable)
            out.message(GetTextOrDefault(Text::NoVerifyPastesUnchecked, language));
        return int(exitClassOf(start.refusal));
    }
    for (const QString& warning : findings)
        out.message(warning);
    if (start.kind == JoinStart::AskBeforeReplacing && !line.force) {
        out.message(GetTextOrDefault(Text::TargetExistsUseForce, language) + start.destination);
        return int(ExitClass::Refused);
    }
    progress.attach(control);
    const RunResult run = joinParts(start.request, control);
    progress.end();
    if (run.outcome == RunResult::Finished) {
        out.finish(joinFinishLine(run.written, run.totalSize, run.replaced, language));
        if (run.verified)
            out.finish(GetTextOrDefault(Text::AllMatchChecksums, language));
        if (run.keptParts > 0)
            out.message(GetTextOrDefault(Text::PartsChangedNotDeleted, language).arg(figureNumber(run.keptParts, language)));
    } else
        out.notice(describeJoinResult(run, start.destination, language));
    return int(exitClassOf(run));
}
}

int runBatch(const CommandLine& line)
{
    const Language language = startupLanguage(QLocale());
    RunControl control;
    stopOnEndSignals(control);
    Progress progress(!line.quiet && stderrIsTerminal(), language);
    Output out(line.quiet, language);
    const int code = line.outcome == CommandLine::Outcome::Split    ? runSplit(line, out, control, progress)
                     : line.outcome == CommandLine::Outcome::Verify ? runVerify(line, out, control, progress)
                                                                    : runJoin(line, out, control, progress);
    stopFlag = nullptr;
    return out.close(code);
}
