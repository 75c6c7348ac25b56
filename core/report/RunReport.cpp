/*
 * Turns the results of split, join and check runs into the notices and lines shown to the user. A
 * RunResult goes first through checkNotice, which words the refusals and failures split and join
 * share, then through splitFailure or joinNotice for the rest, and explained() finally adds what
 * an error number means. Finished runs, questions before overwriting and checksum checks have
 * builders of their own. Nothing here touches a file's contents or keeps state, so the wording
 * depends on the result and the language passed in.
 */
#include "RunReport.h"

#include "ErrorText.h"
#include "FigureTexts.h"
#include "PartSet.h"
#include "PartSizing.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <QLocale>

#include <cerrno>

namespace {
// Binds the language once, so that the functions below look up a text by calling the object and
// can still hand the language on to the figure functions.
class Texts {
public:
    explicit Texts(Language language) : m_language(language) {}
    QString operator()(Text key) const { return GetTextOrDefault(key, m_language); }
    Language language() const { return m_language; }

private:
    Language m_language;
};

// Adds the closing quote alone; the opening one has to be at the end of the start text from the
// catalogue.
QString quotedName(const QString& start, const QString& name) { return start + name + u'\''; }

// The folder of a file a refusal names (the first part, or the result).
QString folderOf(const QString& fileName)
{
    return QDir::toNativeSeparators(QFileInfo(fileName).absolutePath());
}

// Fills the line below an error's text with the meaning of the number in its caption. The number
// is read back from the caption, so the caption must come from errorCaptionFor in the same
// language. A line that is already filled stays as it is, which makes it harmless to pass a notice
// through here twice.
Notice explained(Notice notice, Language language)
{
    if (notice.icon == Notice::Icon::Error && notice.informative.isEmpty()) {
        if (const std::optional<int> error = errorNumberInCaption(notice.caption, language))
            notice.informative = errorMeaning(*error, language);
    }
    return notice;
}

Notice fileError(const Texts& text, Text start, const RunResult& result)
{
    return explained({quotedName(text(start), result.fileName), errorCaptionFor(result.error, text.language()),
                      Notice::Icon::Error},
                     text.language());
}

// A named pipe, device or socket where a file was expected. The text says
// why; an error number would add nothing to it.
Notice notRegular(const Texts& text, const QString& name)
{
    // The caption is the prefix without a number. errorNumberInCaption finds nothing to read in
    // it, so explained() adds no line to this notice.
    return {quotedName(text(Text::NotARegularFile), name), text(Text::ErrorCaptionPrefix).trimmed(), Notice::Icon::Error};
}

Notice openSourceFailed(const Texts& text, int error)
{
    return explained({text(Text::OpeningFile), errorCaptionFor(error, text.language()), Notice::Icon::Error}, text.language());
}

// A run refused or failed without an error number: the set changed, another
// run holds it, or the folder cannot take the result. No space and a part
// size FAT cannot take name no file in their text: the file they refuse to
// write goes below it.
std::optional<Notice> checkNotice(const Texts& text, const RunResult& result, bool joining = false)
{
    // The text and the line below it. Cases that leave the switch with break share the notice
    // built at the end, which has no caption; cases that show an error number return their own.
    QString says;
    QString below;
    switch (result.failure) {
    case RunResult::Changed:
        says = quotedName(text(Text::ChangedWhileProcessed), result.fileName);
        break;
    case RunResult::InUse:
        says = quotedName(text(Text::ProcessedInAnotherWindow), result.fileName);
        break;
    case RunResult::NoSpace:
        // The folder it was to be written to, what it needs and what is free there.
        says = text(Text::NotEnoughSpaceInTarget);
        // fileName is a file inside the target folder here, so its folder is worked out first.
        // Both sizes are shown with exact bytes, because needed and free space can look equal once
        // rounded.
        below = folderOf(result.fileName) + u'\n'
                + text(Text::SpaceNeededFree).arg(sizeText(result.needed, text.language()),
                                      sizeText(result.available, text.language()));
        break;
    case RunResult::FatPartTooLarge:
        says = text(Text::FatPartTooLarge);
        below = result.fileName;
        break;
    case RunResult::TargetFolder:
        // Read-only or not this user's: the folder, then what the error means.
        if (result.error != 0 && result.error != ENOENT && result.error != ENOTDIR)
            return Notice{text(Text::FolderNotWritable), errorCaptionFor(result.error, text.language()), Notice::Icon::Error,
                          Notice::Buttons::Ok,
                          result.fileName + u'\n' + errorMeaning(result.error, text.language())};
        // Reached with no error number, ENOENT or ENOTDIR: there is no folder at that path, and
        // the text says so without a number. Any other number, such as EACCES, has returned above
        // with its caption and meaning.
        says = text(Text::TargetFolderMissing);
        below = result.fileName;
        break;
    case RunResult::InTheWay:
        // A join words this case itself, because there the name can belong to a part as well as to
        // the result. Handing back nothing lets joinNotice reach its own case.
        if (joining)
            return std::nullopt;
        says = text(Text::PartNameInTheWay);
        below = result.fileName;
        break;
    case RunResult::EmptySet:
        says = text(Text::PartsHoldNoData);
        below = result.fileName;
        break;
    case RunResult::ChecksumInTheWay:
        says = text(Text::ChecksumNameTaken);
        below = result.fileName;
        break;
    case RunResult::ChecksumUnreadable:
        says = text(Text::ChecksumFileUnreadable);
        below = result.fileName;
        if (result.error != 0)
            return explained(Notice{says, errorCaptionFor(result.error, text.language()), Notice::Icon::Error,
                                    Notice::Buttons::Ok, below},
                             text.language());
        break;
    case RunResult::Damaged:
        says = quotedName(text(Text::ChecksumMismatch), result.fileName);
        break;
    // Everything else, a run without failure included, goes back to the caller, which words it for
    // a split or a join.
    default:
        return std::nullopt;
    }
    return Notice{says, QString(), Notice::Icon::Error, Notice::Buttons::Ok, below};
}

// The failure's own notice; nothing for a run that did not fail.
std::optional<Notice> splitFailure(const Texts& text, const RunResult& result)
{
    // The shared cases come first, so the switch below sees only what checkNotice passed on. A
    // failure handled there never gets as far as the fallback at the end.
    if (std::optional<Notice> check = checkNotice(text, result))
        return check;
    switch (result.failure) {
    case RunResult::None:
        return std::nullopt;
    case RunResult::OpenSource:
        return openSourceFailed(text, result.error);
    case RunResult::NotRegular:
        return notRegular(text, result.fileName);
    case RunResult::TooManyParts:
        return Notice{fileCountText(result.parts, text.language()) + text(Text::AtMost9999Parts), QString(),
                      Notice::Icon::Error};
    case RunResult::OwnPart:
        return Notice{text(Text::SourceIsOwnOldPart), QString(), Notice::Icon::Error, Notice::Buttons::Ok, result.fileName};
    case RunResult::DeleteOldSet:
        return explained({text(Text::DeletingOldParts) + u'\n' + result.fileName, errorCaptionFor(result.error, text.language()),
                          Notice::Icon::Error},
                         text.language());
    case RunResult::CreatePart:
        return fileError(text, Text::CreatingPart, result);
    case RunResult::WriteFile:
        return fileError(text, Text::WritingFile, result);
    // ReadFile has no case of its own and is worded here. A new kind of failure needs a case
    // above, or it would be reported as a read error too.
    default:
        return fileError(text, Text::ReadingFile, result);
    }
}
}

QList<Notice> describeSplitResult(const RunResult& result, Language language)
{
    const Texts text(language);
    QList<Notice> notices;
    // The failure comes first and the outcome of the run second. A write error midway gives two
    // notices, the error with its number and then the abort with what became of the old parts. A
    // run that ended early with failure None gives the abort alone.
    if (std::optional<Notice> failure = splitFailure(text, result))
        notices << *failure;
    // A run that checked again and refused touched nothing: its reason is all there is to say.
    const bool started = !result.refused && result.failure != RunResult::OpenSource
                         && result.failure != RunResult::NotRegular;
    if (started && result.outcome == RunResult::Finished)
        notices << Notice{text(Text::ProcessingFinished), QString(), Notice::Icon::Information};
    else if (started)
        notices << Notice{text(Text::ProcessingAborted), QString(), Notice::Icon::Warning, Notice::Buttons::Ok,
                          splitAftermathText(result, language)};
    // Notices from fileError already carry their meaning and pass through unchanged.
    for (Notice& notice : notices)
        notice = explained(notice, language);
    return notices;
}

Notice splitRefusalNotice(const RunResult& refusal, Language language)
{
    // A result without a failure gives a blank notice, not the absence of one, so the caller has
    // to know that the run was refused.
    return explained(splitFailure(Texts(language), refusal).value_or(Notice{}), language);
}

Notice batchSplitRefusalNotice(const RunResult& refusal, Language language)
{
    // The window's text for a source that cannot be opened names no file. A batch needs the name,
    // so this one failure is worded anew: ENOENT becomes the plain notice that the file does not
    // exist, and any other number gets the file name and its meaning. All other refusals read as
    // they do in the window.
    if (refusal.failure != RunResult::OpenSource)
        return splitRefusalNotice(refusal, language);
    if (refusal.error == ENOENT)
        return missingFileNotice(language, refusal.fileName);
    return fileError(Texts(language), Text::OpeningPart, refusal);
}

namespace {
Notice joinNotice(const Texts& text, const RunResult& result, const QString& resultName)
{
    // Passing true leaves InTheWay to the switch below.
    if (std::optional<Notice> check = checkNotice(text, result, true))
        return *check;
    switch (result.failure) {
    case RunResult::None:
        // A finished join shows the result's name as the text and adds a line about the checksums
        // only if they were compared. The same failure value with another outcome means that the
        // run ended early.
        if (result.outcome == RunResult::Finished)
            return {resultName, text(Text::CreatedCaption), Notice::Icon::Information, Notice::Buttons::Ok,
                    result.verified ? text(Text::AllMatchChecksums) : QString()};
        return {text(Text::ProcessingAborted), QString(), Notice::Icon::Warning};
    case RunResult::NotRegular:
        return notRegular(text, result.fileName);
    case RunResult::OwnPart:
        return {text(Text::ResultWouldReplaceOwnPart), QString(), Notice::Icon::Error, Notice::Buttons::Ok, result.fileName};
    case RunResult::InTheWay:
        // One failure covers two situations, told apart by the name: one that looks like a part's
        // is a part that could not be deleted, any other is the result's own name being taken. The
        // check gets the bare file name, not the path.
        return {text(looksLikePartName(QFileInfo(result.fileName).fileName()) ? Text::PartNotDeletable : Text::ResultNameInTheWay), QString(),
                Notice::Icon::Error, Notice::Buttons::Ok, result.fileName};
    case RunResult::CreateResult:
        return fileError(text, Text::CreatingResult, result);
    case RunResult::OpenPart:
        return fileError(text, Text::OpeningPart, result);
    case RunResult::ReadFile:
        return fileError(text, Text::ReadingFile, result);
    case RunResult::DeletePart:
        return fileError(text, Text::PastedButPartNotDeleted, result);
    // WriteFile has no case of its own and is worded here.
    default:
        return fileError(text, Text::WritingFile, result);
    }
}

}

Notice describeJoinResult(const RunResult& result, const QString& resultName, Language language)
{
    return explained(joinNotice(Texts(language), result, resultName), language);
}

Notice replaceQuestion(const QString& resultName, const FileStatus& existing, qint64 resultSize,
                       Language language)
{
    const Texts text(language);
    const QLocale locale = figureLocale(language);
    // Seconds and nanoseconds are brought to milliseconds, cutting off the remainder: 12 s and
    // 345,678,901 ns give 12,345 ms.
    const QDateTime modified = QDateTime::fromMSecsSinceEpoch(existing.modified.seconds * 1000
                                                              + existing.modified.nanoseconds / 1000000);
    QStringList lines{resultName,
                      text(Text::ExistingFileFigures).arg(sizeText(existing.size, language),
                                          locale.toString(modified, QLocale::ShortFormat)),
                      text(Text::PasteResultSize).arg(sizeText(resultSize, language))};
    // Only a strictly smaller result gets the extra line; equal sizes do not.
    if (resultSize < existing.size)
        lines << text(Text::ResultSmallerThanExisting);
    Notice question{text(Text::OverwriteQuestion), text(Text::TargetFileExists), Notice::Icon::Warning, Notice::Buttons::YesNo,
                    lines.join(u'\n')};
    // Notice starts out with Yes as the default, so No has to be set here. Otherwise pressing
    // Enter would overwrite the file.
    question.defaultButton = Notice::DefaultButton::No;
    return question;
}

Notice noPartsFoundNotice(const QString& name, Language language)
{
    return {Texts(language)(Text::NoPartsFound), QString(), Notice::Icon::Information, Notice::Buttons::Ok, name};
}

Notice splitChangedNotice(Language language)
{
    return {Texts(language)(Text::FileChangedSinceChosen), QString(), Notice::Icon::Information};
}

Notice joinChangedNotice(Language language)
{
    return {Texts(language)(Text::PartsChangedSinceChosen), QString(), Notice::Icon::Information};
}

Notice missingFileNotice(Language language, const QString& missingName)
{
    return {Texts(language)(Text::FileDoesNotExist), QString(), Notice::Icon::Information, Notice::Buttons::Ok, missingName};
}

QString joinFinishLine(const QString& resultPath, qint64 size, bool replaced, Language language)
{
    // The two sentences take the same three values and differ only in saying that an earlier file
    // was replaced.
    if (!replaced)
        return joinFinishedText(resultPath, size, language);
    const QFileInfo result(resultPath);
    return Texts(language)(Text::ResultWrittenToReplacing).arg(result.fileName(), sizeText(size, language),
                                          QDir::toNativeSeparators(result.absolutePath()));
}

namespace {
QString timeText(const FileTime& time, const QLocale& locale)
{
    // The same conversion as in replaceQuestion; the locale is passed in so that the date follows
    // the chosen language, not the system.
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(time.seconds * 1000 + time.nanoseconds / 1000000);
    return locale.toString(at, QLocale::ShortFormat);
}

QString oldSetLine(const Texts& text, const OldSetQuestion& old)
{
    return text(Text::OldSetFigures).arg(partCountText(old.parts, text.language()),
                               sizeText(old.totalSize, text.language()), timeText(old.newest, figureLocale(text.language())));
}
}

Notice replaceSetQuestion(const OldSetQuestion& old, Language language)
{
    const Texts text(language);
    // The last line tells what a failed run would cost. Either the old parts stay until the new
    // set is complete, or there is no room for both sets.
    Notice question{text(Text::ReplaceExistingParts), text(Text::PartsAlreadyExist), Notice::Icon::Warning, Notice::Buttons::YesNo,
                    oldSetLine(text, old) + u'\n' + text(old.keptUntilComplete ? Text::OldPartsStayUntilComplete : Text::NoRoomForBothSets)};
    // The folder goes into path rather than the text, so that it gets a line of its own and is
    // copied as it is spelled.
    question.path = old.folder;
    // As in replaceQuestion, Enter must not replace anything.
    question.defaultButton = Notice::DefaultButton::No;
    return question;
}

// States as an error what replaceSetQuestion asks, with the same figures for the old set. The
// folder is joined to the text, and path stays empty.
Notice batchReplaceSetRefusal(const OldSetQuestion& old, Language language)
{
    const Texts text(language);
    return {text(Text::PartsExistUseForce) + old.folder, QString(), Notice::Icon::Error, Notice::Buttons::Ok,
            oldSetLine(text, old)};
}

Notice splitFinishNotice(const RunResult& result, Language language)
{
    const Texts text(language);
    const qint64 parts = result.parts;
    Notice finish{QString(), text(Text::CutFinished), Notice::Icon::Information};
    finish.path = QDir::toNativeSeparators(QFileInfo(result.folder).absoluteFilePath());
    // An empty file yields no parts, so there are no sizes or part names to give. Returning here
    // also keeps the arithmetic below to counts of 1 and more.
    if (parts <= 0) {
        finish.text = text(Text::EmptyFileNoPart);
        return finish;
    }
    // The same reckoning as in splitFinishedText; change both together. 50,000,000 bytes in 3
    // parts of 20,000,000 leave 50,000,000 - 2 * 20,000,000 = 10,000,000 for the last. For a
    // single part both figures are the total, so no separate last part is mentioned.
    const qint64 size = parts == 1 ? result.totalSize : result.partSize;
    const qint64 last = result.totalSize - (parts - 1) * size;
    const QString count = partCountText(parts, language);
    finish.text = last == size ? text(Text::PartsWrittenToFolder).arg(count, sizeText(size, language))
                               : text(Text::PartsWithLastWrittenToFolder).arg(count, sizeText(size, language),
                                                     sizeText(last, language));
    const QString base = QFileInfo(result.written).fileName();
    // The part names are built from the written file's name and the numbers 1 and parts, not
    // looked up on the drive.
    finish.informative = parts == 1 ? text(Text::OnlyPart).arg(partFileName(base, 1))
                                    : text(Text::FirstAndLastPart).arg(partFileName(base, 1), partFileName(base, parts));
    return finish;
}

Notice joinFinishNotice(const RunResult& result, Language language)
{
    const Texts text(language);
    const QFileInfo written(result.written);
    Notice finish{text(Text::ResultWrittenToFolder).arg(written.fileName(), sizeText(result.totalSize, language)),
                  text(Text::PasteFinished), Notice::Icon::Information};
    finish.path = QDir::toNativeSeparators(QFileInfo(result.folder).absoluteFilePath());
    QStringList below;
    // The parts' folder is named only where it is not the one shown above.
    const QString partsFolder = QDir::toNativeSeparators(QFileInfo(result.partsFolder).absoluteFilePath());
    // Both folders were made absolute and given native separators in the same way, so comparing
    // the strings is enough. Without that, one folder spelled in two ways would be named twice.
    if (result.deletedParts > 0 && partsFolder == finish.path)
        below << text(Text::PartsDeletedHere).arg(partCountText(result.deletedParts, language));
    else if (result.deletedParts > 0)
        below << text(Text::PartsDeletedFrom).arg(partCountText(result.deletedParts, language), partsFolder);
    // Independent of the lines above: a run that deleted some parts and kept others gets both
    // lines.
    if (result.keptParts > 0)
        below << text(Text::PartsChangedNotDeleted).arg(figureNumber(result.keptParts, language));
    if (result.verified)
        below << text(Text::AllMatchChecksums);
    finish.informative = below.join(u'\n');
    return finish;
}

QStringList setCheckLines(const SetCheck& check, Language language)
{
    const Texts text(language);
    const QLocale locale = figureLocale(language);
    // A refused check is worded like a refused join. The empty result name does not show, since
    // joinNotice uses it only for a finished run.
    if (check.refusal.outcome != RunResult::Finished) {
        const Notice refused = describeJoinResult(check.refusal, QString(), language);
        return refused.informative.isEmpty() ? QStringList{refused.text} : QStringList{refused.text, refused.informative};
    }
    switch (check.checksums.status) {
    case ChecksumRead::Absent:
        return {text(Text::NoChecksumFile)};
    case ChecksumRead::Unreadable:
    case ChecksumRead::Malformed:
        // An error of 0 means that there is no number to show, so the path stands alone.
        if (check.checksums.error != 0)
            return {text(Text::ChecksumFileUnreadable), check.checksums.path + QStringLiteral(" (")
                                         + errorCaptionFor(check.checksums.error, language) + u')'};
        return {text(Text::ChecksumFileUnreadable), check.checksums.path};
    case ChecksumRead::Read:
        break;
    }
    // A check that was stopped reports no parts, as its list would not speak for the whole set.
    if (check.stopped)
        return {text(Text::CheckStopped)};
    QStringList lines;
    constexpr qsizetype MaxNamed = 10;
    // Names at most 10 bad parts so that a badly damaged set does not flood the page. Good parts
    // add no line and do not count towards the limit. With 25 bad parts out of 100, the first 10
    // are named and the summary below still says 75 of 100.
    for (qsizetype i = 0; i < check.parts.size() && lines.size() < MaxNamed; ++i) {
        // The index counts from 0, part numbers from 1.
        const QString number = locale.toString(i + 1);
        switch (check.parts[i]) {
        case SetCheck::Good: break;
        case SetCheck::Missing: lines << text(Text::CheckedPartMissing).arg(number); break;
        case SetCheck::Damaged: lines << text(Text::CheckedPartDamaged).arg(number); break;
        case SetCheck::Unreadable:
            // errors is read with the index of parts, so it must hold an entry at the place of
            // each unreadable part.
            lines << text(Text::CheckedPartUnreadable).arg(number) + QStringLiteral(" (") + errorCaptionFor(check.errors[i], language)
                         + u')';
            break;
        }
    }
    // Counted over the whole check, not over the lines above, which may have stopped at the limit.
    const qint64 good = check.count(SetCheck::Good);
    if (good == check.parts.size())
        lines << (good == 1 ? text(Text::OnePartMatchesChecksums) : text(Text::AllPartsMatchChecksums).arg(locale.toString(good)));
    else
        lines << text(Text::PartsGoodOfTotal).arg(locale.toString(good), locale.toString(qint64(check.parts.size())));
    return lines;
}

QString splitAftermathText(const RunResult& result, Language language)
{
    // A finished run has no aftermath to explain.
    if (result.outcome == RunResult::Finished)
        return {};
    // What became of an old set matters more than the kind of failure, so it is decided first.
    // Only Untouched goes on to the second switch.
    switch (result.oldSet) {
    case RunResult::Kept:
        return GetTextOrDefault(Text::OldPartsKept, language);
    case RunResult::Deleted:
        return GetTextOrDefault(Text::OldPartsDeletedNoNew, language);
    case RunResult::Untouched:
        break;
    }
    // Without an old set, say so only where parts were being written.
    switch (result.failure) {
    case RunResult::None:
    case RunResult::CreatePart:
    case RunResult::WriteFile:
    case RunResult::ReadFile:
    case RunResult::Changed:
        // A checksum file that failed after the parts were named leaves them.
        return result.parts > 0 ? QString() : GetTextOrDefault(Text::NoPartsCreated, language);
    // The other failures get no line here, because their own notice already tells why the run
    // ended.
    default:
        return {};
    }
}
