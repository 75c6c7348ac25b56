#pragma once

#include "Notice.h"
#include "RunResult.h"
#include "SplitStart.h"
#include "SetCheck.h"
#include "SysFile.h"
#include "Text.h"

#include <QList>

// What the window tells the user, worked out from data alone. An error
// notice whose caption carries an error number ("Fehler 28") explains the
// number below its text, so each error message explains itself.

// A split run's end: the failure's notice, if any, then "done" or "aborted";
// "aborted" says below it what is on disk now (the old set kept, or
// deleted and no new parts).
// A run that never started (the source could not be opened, or is not a
// regular file) gets its failure's notice alone.
QList<Notice> describeSplitResult(const RunResult& result, Language language);

// The notice of a split refused at Start, when nothing was started: the
// failure alone, without the "aborted" that follows a run.
Notice splitRefusalNotice(const RunResult& refusal, Language language);

// A split refused before it started, as the batch says it: as
// splitRefusalNotice, but a source that cannot be opened is named, as no
// field shows it ("File does not exist" with the name when it is missing).
Notice batchSplitRefusalNotice(const RunResult& refusal, Language language);

// A join run's end, or a join refused at Start: one notice. A finished join
// names the joined file, resultName.
Notice describeJoinResult(const RunResult& result, const QString& resultName, Language language);

// The question before a join replaces the file resultName, whose status is
// existing, with resultSize bytes. It shows both sizes and the file's
// modification time, warns when the result is smaller, and answers No on
// Enter as on Esc: the file that is there is the one that can be lost.
Notice replaceQuestion(const QString& resultName, const FileStatus& existing, qint64 resultSize,
                       Language language);

// A name typed on the join page that has no parts: the name below the text.
Notice noPartsFoundNotice(const QString& name, Language language);

// The page's figures were redrawn because the file or set changed since the
// page showed it; nothing was started.
Notice splitChangedNotice(Language language);
Notice joinChangedNotice(Language language);

// A finished join's line: the result's name, size and folder, and whether
// it replaced a file of that name.
QString joinFinishLine(const QString& resultPath, qint64 size, bool replaced, Language language);

// A name in the source field, or a part asked for, that is not there;
// missingName, when given, goes below the text.
Notice missingFileNotice(Language language, const QString& missingName = QString());

// The question before a split replaces the set of its name in the target
// folder: the folder, the old set's count, size and newest time, and
// whether the old set stays until the new one is complete or is deleted
// first, the second as a warning. Enter answers No, as Esc does.
Notice replaceSetQuestion(const OldSetQuestion& old, Language language);

// The batch's refusal of the same case without --force: the folder, then
// the same figures.
Notice batchReplaceSetRefusal(const OldSetQuestion& old, Language language);

// The window's finish notices. A split names the folder (as path), the
// part count and sizes, and its first and last part; a join names the
// result, its size and folder, and after deleting its parts how many went
// from which folder (named where it is another), and how many stayed
// because they changed.
Notice splitFinishNotice(const RunResult& result, Language language);
Notice joinFinishNotice(const RunResult& result, Language language);
// What Check and --verify say of a set: a line for each part that is not
// good (missing, damaged, unreadable; the first ten, in order), then how
// many of the listed parts are good, or that all are. A set without a
// checksum file gets that one line; one that cannot be read, that line and
// its path with the error; a check refused for another run on the set, the
// refusal a join gets.
QStringList setCheckLines(const SetCheck& check, Language language);

// The line the notice after a stopped or failed split adds about what is
// on disk now (old set kept; old set deleted and no new parts; no parts
// made), or an empty text where it has nothing to say.
QString splitAftermathText(const RunResult& result, Language language);
