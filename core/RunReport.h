#pragma once

#include "Notice.h"
#include "RunResult.h"
#include "TextCatalogue.h"

#include <QList>

// What the window tells the user, worked out from data alone. An error
// notice whose caption carries an error number ("Fehler 28") explains the
// number below its text, so each error message explains itself.

// A split run's end: the failure's notice, if any, then "done" or "aborted".
// A run that never started (the source could not be opened, or is not a
// regular file) gets its failure's notice alone.
QList<Notice> describeSplitResult(const RunResult& result, Language language);

// The notice of a split refused at Start, when nothing was started: the
// failure alone, without the "aborted" that follows a run.
Notice splitRefusalNotice(const RunResult& refusal, Language language);

// A join run's end, or a join refused at Start: one notice. A finished join
// names the joined file, resultName.
Notice describeJoinResult(const RunResult& result, const QString& resultName, Language language);

// The question before a join replaces the file resultName.
Notice replaceQuestion(const QString& resultName, Language language);

// The page's figures were redrawn because the file or set changed since the
// page showed it; nothing was started.
Notice splitChangedNotice(Language language);
Notice joinChangedNotice(Language language);

// A name in the source field, or a part asked for, that is not there;
// missingName, when given, goes below the text.
Notice missingFileNotice(Language language, const QString& missingName = QString());
