#pragma once

#include "Folder.h"

#include <QString>

// The hidden names a run writes under until its output is complete:
// "." + the file name it stands for + "." + a random tag, then for a split's
// parts "-" and the part's four digits, then ".parzello-tmp". Such a name
// never belongs to a part set (sets end in ".dd" and four characters), a
// join's temporary (a tag of letters and digits only) is never taken for a
// split's, and the whole name fits the folder's limit: a file name too long
// for that gives only its start, then "~" and a hash of the whole name, so
// two long names with one start keep apart.
class Temporaries {
public:
    // Temporaries standing for fileName (no folder) in folder.
    Temporaries(const Folder& folder, const QString& fileName);

    // The start of every such name: "." + the (cut) file name + ".".
    const QString& prefix() const { return m_prefix; }

    // Creates a new temporary, private to its owner (0600), under a fresh
    // random tag; number > 0 adds a split part's digits. False with
    // file.error() when it cannot be made.
    bool create(qint64 number, SysFile& file, QString& name) const;

    // Whether entryName is one of these temporaries: numbered ones (a
    // split's parts) or plain ones (a join's result).
    bool isOne(const QString& entryName, bool numbered) const;

    // Removes the temporaries of this kind that this user owns and that no
    // running process holds locked: what a killed run left. Another user's
    // file under such a name is theirs and stays. Returns how many went.
    int removeStale(bool numbered) const;

private:
    const Folder& m_folder;
    QString m_prefix;
};
