#pragma once

#include "RunResult.h"
#include "SysFile.h"
#include "TextCatalogue.h"

#include <QList>
#include <QString>
#include <QStringList>

// Where a split writes its parts until the last one is complete, so that a
// stop, a failure or a kill never leaves a part 1 with a partial or mixed
// set behind it.
//
// Each part is written under a hidden temporary name beside the base:
// "." + the base's file name + "." + a random tag + "-" + the part's four
// digits + ".parzello-tmp". Such a name never belongs to a set (sets end in
// ".dd" and four characters), is never taken for a join's temporary (whose
// last field holds letters and digits only), and fits 255 bytes: a base
// name too long for that gives only its start, followed by "~" and a hash
// of the whole name, so two long names with one start keep apart.
class SplitStaging {
public:
    // finalMode: the permission bits the parts get when they are named.
    SplitStaging(const QString& baseName, quint32 finalMode);
    ~SplitStaging(); // removes every temporary not yet named
    SplitStaging(const SplitStaging&) = delete;
    SplitStaging& operator=(const SplitStaging&) = delete;

    // Creates the temporary of the next part (numbered from 1), readable
    // and writable by its owner only; false with file.error() set.
    bool createNext(SysFile& file);
    qint64 count() const { return m_temporaries.size(); }
    QString temporaryName(qint64 number) const { return m_temporaries.value(number - 1); }

    // Gives the temporaries their part names in place of whatever set is on
    // disk now: the old part 1 goes first, then old entries the new set does
    // not replace, then parts 2..n are renamed over their names and part 1
    // is named last. So at every moment the old set, the new set, or no part
    // 1 is there. Each temporary gets the final mode just before its rename.
    // On a failure every temporary and every part already named are removed
    // again (and what is left of the old set once its part 1 is gone);
    // oldSet then says whether the old set is still whole.
    RunResult publish();

    // Removes the temporaries (a stop or a failure before publish()).
    void discard();

private:
    QString m_base;
    quint32 m_finalMode;
    QStringList m_temporaries;
    QList<FileIdentity> m_identities;
};

// The folder and name start every split temporary of baseName has.
QString splitTemporaryPrefix(const QString& baseName);

// True for the name (no folder) of a split temporary of baseName.
bool isSplitTemporaryOf(const QString& entryName, const QString& baseName);

// Removes every split temporary of baseName (regular files only, links not
// followed). Call it only while holding the set's lock: a split temporary
// found then was left by a split that was killed. Returns how many went.
int removeStaleSplitTemporaries(const QString& baseName);

// The permission bits a part of a source with this status gets: the
// source's read and write bits, masked by the process's umask; never
// execute or special bits. Parts stay 0600 until they are named.
quint32 partModeFor(const FileStatus& source);

// The line the notice after a stopped or failed split adds about what is
// on disk now (old set kept; old set deleted and no new parts; no parts
// made), or an empty text where it has nothing to say.
QString splitAftermathText(const RunResult& result, Language language);
