/*
 * Holds a split's parts under temporary names and swaps them in for the old set at the end.
 * createNext() is called once per part, in order, and records the temporary's name and its
 * identity side by side. publish() then checks the folder against the planned old set, clears old
 * names and renames the temporaries onto the part names. Until publish() has succeeded, discard()
 * can undo the work, and the destructor calls it for runs that end early. partModeFor() works out
 * the permissions of a finished part.
 */
#include "SplitStaging.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <cerrno>

namespace {
// An entry as seen: its name, kind, identity and change time (an inode
// freed and given to a new entry has another one).
QString key(const SetEntry& entry)
{
    const FileStatus& own = entry.own;
    return entry.name + u'\n' + QString::number(int(own.kind)) + u':' + QString::number(own.identity.device) + u':'
           + QString::number(own.identity.inode) + u':' + QString::number(own.changed.seconds) + u'.'
           + QString::number(own.changed.nanoseconds);
}
}

bool isSplitTemporaryOf(const QString& entryName, const QString& baseName)
{
    const QFileInfo base(baseName);
    Folder folder;
    folder.open(base.path());
    return Temporaries(folder, base.fileName()).isOne(entryName, true);
}

int removeStaleSplitTemporaries(const QString& baseName)
{
    const QFileInfo base(baseName);
    Folder folder;
    if (!folder.open(base.path()))
        return 0;
    return Temporaries(folder, base.fileName()).removeStale(true);
}

quint32 partModeFor(const FileStatus& source, bool throughLink, quint32 partGroup, quint32 mask)
{
    // With source mode 0664 and mask 022 this gives 0644; a link on the way then makes it 0600,
    // while a differing group alone makes it 0604.
    quint32 mode = source.mode & 0666 & ~mask;
    if (throughLink)
        mode &= ~quint32(0044);
    if (partGroup != source.group)
        mode &= ~quint32(0040);
    return mode;
}

SplitStaging::SplitStaging(const Folder& folder, const QString& baseFileName)
    : m_folder(folder), m_base(baseFileName), m_names(folder, baseFileName)
{
}

SplitStaging::~SplitStaging()
{
    discard();
}

bool SplitStaging::createNext(SysFile& file)
{
    QString name;
    if (!m_names.create(m_temporaries.size() + 1, file, name))
        return false;
    // Both lists grow together and only after a successful create, so part n has its name and
    // identity at index n - 1 in each.
    m_temporaries.append(name);
    m_identities.append(identityOf(file));
    return true;
}

void SplitStaging::discard()
{
    // Removal goes by identity as well as name, so a file another program put under a temporary's
    // name is not taken for this run's.
    for (qsizetype i = 0; i < m_temporaries.size(); ++i)
        m_folder.removeIfSame(m_temporaries[i], m_identities[i]);
    m_temporaries.clear();
    m_identities.clear();
}

RunResult SplitStaging::publish(const QList<SetEntry>& plannedOld)
{
    const qint64 count = m_temporaries.size();
    const QString firstName = partFileName(m_base, 1);
    const bool hadOldSet = !plannedOld.isEmpty();
    QList<qint64> named; // parts of this run already under their names
    QSet<QString> removedOld;

    const auto fail = [&](RunResult::Failure failure, const QString& name, int error, bool oldSetWhole) {
        // The named parts go before discard(), which empties the identities this loop needs.
        for (const qint64 number : std::as_const(named))
            m_folder.removeIfSame(partFileName(m_base, number), m_identities[number - 1]);
        discard();
        if (!oldSetWhole) {
            // With part 1 gone the rest of the old set is of no use. Entries this run already
            // removed are skipped, and the others go only if they are still the planned ones.
            for (const SetEntry& entry : plannedOld) {
                if (!removedOld.contains(entry.name))
                    m_folder.removeIfSame(entry.name, entry.own.identity);
            }
        }
        RunResult failed = RunResult::failed(failure, m_folder.filePath(name), error);
        failed.oldSet = !hadOldSet ? RunResult::Untouched : oldSetWhole ? RunResult::Kept : RunResult::Deleted;
        return failed;
    };

    // The set as it is now must be the one planned on, entry for entry.
    QSet<QString> planned;
    for (const SetEntry& entry : plannedOld)
        planned.insert(key(entry));
    // The check runs one way: an entry that was not planned fails the run, but a planned one that
    // has vanished passes, and removeOld() counts its ENOENT as removed.
    for (const SetEntry& entry : findSetEntries(m_folder, m_base)) {
        if (!planned.contains(key(entry)))
            return fail(RunResult::Changed, entry.name, 0, true);
    }

    const auto removeOld = [&](const SetEntry& entry) {
        const int error = m_folder.removeIfSame(entry.name, entry.own.identity);
        if (error == 0 || error == ENOENT)
            removedOld.insert(entry.name);
        return error == ENOENT ? 0 : error;
    };
    for (const SetEntry& entry : plannedOld) {
        if (entry.name == firstName) {
            if (const int error = removeOld(entry))
                return fail(RunResult::DeleteOldSet, entry.name, error, true);
        }
    }
    // A rename replaces a file, a link or the like, but not a folder.
    for (const SetEntry& entry : plannedOld) {
        // With old parts 1 to 5 and three new ones, 4 and 5 are removed here, while 2 and 3 stay
        // to be renamed over.
        const qint64 number = partNumberOf(entry.name);
        const bool replaced = number >= 2 && number <= count && entry.kind != SetEntry::Directory;
        if (entry.name == firstName || replaced)
            continue;
        if (const int error = removeOld(entry))
            return fail(RunResult::DeleteOldSet, entry.name, error, false);
    }
    const auto name = [&](qint64 number) {
        const QString& temporary = m_temporaries[number - 1];
        // Only the file this run wrote takes the part's name.
        const FileIdentity& written = m_identities[number - 1];
        if (written.valid && !(m_folder.statusOf(temporary, false).identity == written))
            return ESTALE;
        if (const int error = m_folder.rename(temporary, m_folder, partFileName(m_base, number)))
            return error;
        // Noted only after the rename succeeded, so fail() takes back exactly the names this run
        // gave.
        named.append(number);
        return 0;
    };
    for (qint64 number = 2; number <= count; ++number) {
        if (const int error = name(number))
            return fail(RunResult::CreatePart, partFileName(m_base, number), error, false);
    }
    // An empty source has no temporaries: the old entries are gone by now and nothing is named.
    if (count >= 1) {
        if (const int error = name(1))
            return fail(RunResult::CreatePart, firstName, error, false);
    }
    // The temporaries' names no longer exist; emptying the lists leaves the destructor nothing to
    // remove.
    m_temporaries.clear();
    m_identities.clear();
    RunResult done;
    done.parts = count;
    // The names are on the disk too before the run says it is done.
    if (!m_folder.flush())
        return RunResult::failed(RunResult::WriteFile, m_folder.path(), m_folder.error());
    return done;
}
