#pragma once

#include "SysFile.h"

#include <QString>

// What the finished file gets just before it takes the target's name.
struct FinalAttributes {
    bool setMode = false;
    quint32 mode = 0;
    bool setOwner = false;
    quint32 owner = 0;
    quint32 group = 0;
    // Flush the data and the rename to disk even for a new name: something
    // is deleted next that only the new file then holds.
    bool durable = false;
};

// A file written under a temporary name beside target, which takes the
// target's name only on commit(): a run that fails or stops leaves the file
// that had the name untouched and removes the temporary. The temporary is
// locked while it is written, so a later run can tell a temporary still
// being written from one left by a run that was killed.
class AtomicReplace {
public:
    explicit AtomicReplace(QString target) : m_target(std::move(target)) {}
    ~AtomicReplace();
    AtomicReplace(const AtomicReplace&) = delete;
    AtomicReplace& operator=(const AtomicReplace&) = delete;

    // Removes the temporaries of target that no running process holds.
    void removeStaleTemporaries();
    // Creates the temporary with a fresh random name and the given
    // permission bits; false with error() when it cannot be made.
    bool create(quint32 mode);
    SysFile& file() { return m_file; }
    int error() const { return m_file.error(); }
    const QString& temporaryName() const { return m_temporary; }

    // Flushes the data to disk where a file is replaced (so a power cut
    // leaves the old file or the new one; a new name has nothing to lose),
    // gives the file its attributes, closes it and renames it over target.
    // Returns 0 or the error number.
    int commit(const FinalAttributes& attributes);

private:
    QString m_target;
    QString m_temporary;
    SysFile m_file;
    bool m_committed = false;
};

// The start of every temporary name used while writing target (a random
// part and a fixed tail follow). The whole name fits 255 bytes, and it can
// never belong to a part set (it does not end in ".dd" and four characters).
QString temporaryPrefixFor(const QString& target);
