#include "BatchCommand.h"

#include "ErrorText.h"
#include "FigureTexts.h"
#include "JoinStart.h"
#include "PartSizing.h"
#include "SetFindings.h"
#include "RunProgress.h"
#include "RunReport.h"
#include "SplitStart.h"
#include "SysFile.h"
#include "TextCatalogue.h"

#include <QCoreApplication>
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
        Notice failed{GetTextOrDefault(QStringLiteral("IDS_183"), m_language), errorCaptionFor(error, m_language),
                      Notice::Icon::Error};
        failed.informative = errorMeaning(error, m_language);
        notice(failed);
        return code == ExitDone ? ExitFailed : code;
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

// Refused before anything was written.
bool refusedBeforeWriting(const RunResult& result)
{
    if (result.outcome != RunResult::Failed)
        return false;
    switch (result.failure) {
    case RunResult::InUse:
    case RunResult::NoSpace:
    case RunResult::FatPartTooLarge:
    case RunResult::TooManyParts:
        return true;
    case RunResult::CreateResult:
        return result.error == EFBIG; // FAT cannot take the result
    default:
        return false;
    }
}

int exitCodeOf(const RunResult& result)
{
    if (result.outcome == RunResult::Finished)
        return ExitDone;
    return refusedBeforeWriting(result) ? ExitRefused : ExitFailed;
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

int runSplit(const CommandLine& line, Output& out, RunControl& control, Progress& progress)
{
    const Language language = out.language();
    const FileStatus status = statusOf(line.file, true);
    if (status.kind == FileKind::Missing) {
        out.notice(missingFileNotice(language, line.file));
        return ExitFailed;
    }
    // A pipe, device or folder has no size to cut by: say what it is, not
    // that it is empty.
    if (status.kind != FileKind::Regular) {
        out.notice(splitRefusalNotice(RunResult::failed(RunResult::NotRegular, line.file, 0), language));
        return ExitFailed;
    }
    qint64 partSize = line.partSize;
    if (line.equalParts > 0) {
        const EqualParts equal = equalPartsFor(status.size, line.equalParts);
        partSize = qMax<qint64>(1, equal.partSize);
        // The finish line gives the count and size; only fewer parts than
        // asked for need a word before the run.
        if (status.size > 0 && equal.count != line.equalParts)
            out.message(equalPartsText(equal, line.equalParts, language, QLocale()));
    }
    if (const qint64 count = partCountFor(status.size, partSize); count > MaxPartCount) {
        RunResult tooMany = RunResult::failed(RunResult::TooManyParts, line.file, 0);
        tooMany.parts = count;
        out.notice(splitRefusalNotice(tooMany, language));
        return ExitRefused;
    }
    SplitShown shown;
    shown.sourceField = line.file;
    shown.measuredName = line.file;
    shown.totalSize = status.size;
    shown.maxPartSize = partSize;
    SplitStart start = planSplit(shown);
    if (start.kind == SplitStart::Refused) {
        out.notice(splitRefusalNotice(start.refusal, language));
        return ExitFailed;
    }
    if (start.kind != SplitStart::Run) { // an empty file, or one that changed while it was measured
        out.notice(status.size == 0 ? Notice{GetTextOrDefault(QStringLiteral("IDS_109"), language)}
                                    : splitChangedNotice(language));
        return ExitFailed;
    }
    start.request.targetFolder = line.into;
    progress.attach(control);
    const RunResult result = splitFile(start.request, control);
    progress.end();
    if (result.outcome == RunResult::Finished) {
        out.finish(splitFinishedText(result.parts, start.request.maxPartSize, status.size,
                                     QFileInfo(splitBaseName(start.request)).absolutePath(), language, QLocale()));
    } else {
        for (const Notice& notice : describeSplitResult(result, language))
            out.notice(notice);
    }
    return exitCodeOf(result);
}

// Why a join found nothing to paste: the part named has a folder in its
// place, the parts are all empty, or it cannot be looked at (the error
// with its name), rather than that it does not exist.
Notice nothingToJoinNotice(const QString& resultName, const SetSurvey& survey, Language language)
{
    const QString first = partFileName(resultName, 1);
    for (const SetEntry& entry : survey.entries) {
        if (entry.path == first && entry.kind == SetEntry::Directory)
            return {GetTextOrDefault(QStringLiteral("IDS_184"), language), QString(), Notice::Icon::Error,
                    Notice::Buttons::Ok, first};
    }
    if (!partSizesByNumber(survey).isEmpty())
        return {GetTextOrDefault(QStringLiteral("IDS_185"), language), QString(), Notice::Icon::Error,
                Notice::Buttons::Ok, first};
    SysFile part;
    if (!part.openRead(first) && part.error() != ENOENT)
        return describeJoinResult(RunResult::failed(part.notRegular() ? RunResult::NotRegular : RunResult::OpenPart,
                                                    first, part.error()),
                                  resultName, language);
    return missingFileNotice(language, first);
}

int runJoin(const CommandLine& line, Output& out, RunControl& control, Progress& progress)
{
    const Language language = out.language();
    const QString result = joinBaseForTyped(line.file);
    const SetSurvey survey = surveySet(result);
    if (const RunResult refusal = surveyRefusal(survey); refusal.outcome != RunResult::Finished) {
        out.notice(describeJoinResult(refusal, result, language));
        return ExitFailed;
    }
    if (survey.totalSize <= 0) {
        out.notice(nothingToJoinNotice(result, survey, language));
        return ExitFailed;
    }
    // What the join page says of the set: a gap refuses it, short or empty
    // parts are warned of before the run.
    const SetFindings findings = findingsOf(partSizesByNumber(survey));
    const QStringList findingTexts = findingLines(findings, language, QLocale());
    if (findings.hasGap()) {
        out.message(findingTexts.constFirst());
        return ExitRefused;
    }
    for (const QString& warning : findingTexts)
        out.message(warning);
    JoinStart start = planJoin(result, survey, {}, nullptr, line.into);
    if (start.kind == JoinStart::Refused) {
        out.notice(describeJoinResult(start.refusal, start.destination, language));
        return ExitFailed;
    }
    if (start.kind == JoinStart::ChangedSinceShown) {
        out.notice(joinChangedNotice(language));
        return ExitFailed;
    }
    if (start.kind != JoinStart::Run && start.kind != JoinStart::AskBeforeReplacing) {
        out.notice(nothingToJoinNotice(result, start.now, language));
        return ExitFailed;
    }
    const bool replaces = start.kind == JoinStart::AskBeforeReplacing;
    if (replaces && !line.force) {
        out.message(GetTextOrDefault(QStringLiteral("IDS_162"), language) + start.destination);
        return ExitRefused;
    }
    start.request.deleteParts = line.deleteParts;
    progress.attach(control);
    const RunResult run = joinParts(start.request, control);
    progress.end();
    if (run.outcome == RunResult::Finished) {
        qint64 size = 0;
        for (const qint64 partSize : std::as_const(start.request.partSizes))
            size += partSize;
        out.finish(joinFinishLine(start.destination, size, replaces, language, QLocale()));
    } else {
        out.notice(describeJoinResult(run, start.destination, language));
    }
    return exitCodeOf(run);
}
}

int runBatch(const CommandLine& line)
{
    const Language language = startupLanguage(QLocale());
    RunControl control;
    stopOnEndSignals(control);
    Progress progress(!line.quiet && stderrIsTerminal(), language);
    Output out(line.quiet, language);
    const int code = line.outcome == CommandLine::Outcome::Split ? runSplit(line, out, control, progress)
                                                                  : runJoin(line, out, control, progress);
    stopFlag = nullptr;
    return out.close(code);
}
