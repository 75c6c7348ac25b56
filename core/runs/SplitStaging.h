#pragma once

#include "Folder.h"
#include "PartSet.h"
#include "RunResult.h"
#include "SysFile.h"
#include "Temporaries.h"

#include <QList>
#include <QString>
#include <QStringList>

// Where a split writes its parts until the last one is complete, so that a
// stop, a failure or a kill never leaves a part 1 with a partial or mixed
// set behind it. Each part is written under a hidden numbered temporary
// name (see Temporaries) in the parts' folder, as opened once by the run.
class SplitStaging {
public:
    SplitStaging(const Folder& folder, const QString& baseFileName);
    ~SplitStaging(); // removes every temporary not yet named
    SplitStaging(const SplitStaging&) = delete;
    SplitStaging& operator=(const SplitStaging&) = delete;

    // Creates the temporary of the next part (numbered from 1), readable
    // and writable by its owner only; false with file.error() set.
    bool createNext(SysFile& file);
    qint64 count() const { return m_temporaries.size(); }
    // The temporary's name in the folder.
    QString temporaryName(qint64 number) const { return m_temporaries.value(number - 1); }

    // Gives the temporaries their part names in place of the old set the
    // run planned on (plannedOld, as it was seen: names and identities).
    // Anything else under a part's name now, or an old entry that another
    // file has replaced, was put there behind the run's back: the run then
    // fails naming it (Changed) before anything is touched. Otherwise the
    // old part 1 goes first, then old entries the new set does not replace,
    // then parts 2..n are renamed over their names and part 1 is named last,
    // so at every moment the old set, the new set, or no part 1 is there;
    // then the folder is flushed. On a failure every temporary and every
    // part already named are removed again (and what is left of the old set
    // once its part 1 is gone); oldSet then says whether it is still whole.
    RunResult publish(const QList<SetEntry>& plannedOld);
    // Removes the temporaries (a stop or a failure before publish()).
    void discard();

private:
    const Folder& m_folder;
    QString m_base;
    Temporaries m_names;
    QStringList m_temporaries;
    QList<FileIdentity> m_identities;
};

// True for the name (no folder) of a split temporary of baseName.
bool isSplitTemporaryOf(const QString& entryName, const QString& baseName);
// Removes this user's split temporaries of baseName (regular files only,
// links not followed). Call it only while holding the set's lock: a split
// temporary found then was left by a split that was killed. Returns how
// many went.
int removeStaleSplitTemporaries(const QString& baseName);

// The permission bits a part gets: the source's read and write bits,
// masked by the process's umask; never execute or special bits. A source
// reached through a symbolic link gives no read bits to group or others
// (what made its target private may be a folder on the way there), and the
// group's read bit stays only where the part's group is the source's.
// Parts stay 0600 until they are complete. mask is creationMask(), read
// once per run (reading it costs a file read).
quint32 partModeFor(const FileStatus& source, bool throughLink, quint32 partGroup, quint32 mask);
