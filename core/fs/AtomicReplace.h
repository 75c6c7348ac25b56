#pragma once

#include "Folder.h"
#include "SysFile.h"
#include "Temporaries.h"

#include <QString>

// What the finished file gets just before it takes the target's name.
struct FinalAttributes {
    bool setMode = false;
    quint32 mode = 0;
    bool setOwner = false;
    quint32 owner = 0;
    quint32 group = 0;
};

// A file written under a temporary name in the target's folder (as the run
// opened it), which takes the target's name only on commit(): a run that
// fails or stops leaves the file that had the name untouched and removes
// the temporary. The temporary is locked while it is written, so a later
// run can tell a temporary still being written from one left by a run
// that was killed.
class AtomicReplace {
public:
    AtomicReplace(const Folder& folder, const QString& fileName)
        : m_folder(folder), m_target(fileName), m_names(folder, fileName)
    {
    }
    ~AtomicReplace();
    AtomicReplace(const AtomicReplace&) = delete;
    AtomicReplace& operator=(const AtomicReplace&) = delete;

    // Removes this user's temporaries of target that no running process holds.
    void removeStaleTemporaries() { m_names.removeStale(false); }
    // Creates the temporary (0600) with a fresh random name; false with
    // error() when it cannot be made.
    bool create();
    SysFile& file() { return m_file; }
    int error() const { return m_file.error(); }
    const QString& temporaryName() const { return m_temporary; }
    // Flushes the data to disk, gives the file its attributes, closes it,
    // renames it over target (only if the temporary is still the file this
    // run wrote) and flushes the folder, so that "finished" means on the
    // disk: a power cut or a pulled stick leaves the old file or the new
    // one. Only what the run planned on is replaced: where target had no
    // file (planned Missing), one that appeared since stays (EEXIST);
    // where it had one, another file or one written to since then stays
    // (ESTALE). Returns 0 or the error number.
    int commit(const FinalAttributes& attributes, const FileStatus& planned);

private:
    const Folder& m_folder;
    QString m_target;
    Temporaries m_names;
    QString m_temporary;
    FileIdentity m_written;
    SysFile m_file;
    bool m_committed = false;
};

