#pragma once

#include <QString>
#include <QtGlobal>

// What a split or join run came to. A stop by the user is its own outcome,
// not an error; a failure names the file, the operation and the error number.
struct RunResult {
    enum Outcome { Finished, Stopped, Failed };
    // What a split that did not finish left of the set it was to replace.
    enum OldSet {
        Untouched, // there was none, or the run ended before touching it
        Kept,      // it is on disk as it was
        Deleted,   // it is gone, and no new part is on disk either
    };
    enum Failure {
        None,
        OpenSource,      // the source to split cannot be opened
        TooManyParts,    // the split would need more than 9999 parts
        DeleteOldSet,    // an entry of an old set could not be removed
        CreatePart,      // a part cannot be created
        WriteFile,       // a part or the result cannot be written, flushed or closed
        ReadFile,        // the source or a part cannot be read
        CreateResult,    // the joined file cannot be created
        OpenPart,        // a part to join cannot be opened
        NotRegular,      // the source or a part is a named pipe, socket, device...
        Changed,         // the source or a part changed while being processed
        InUse,           // another run is working on the same set
        NoSpace,         // the folder has too little free space: see needed and available
        FatPartTooLarge, // a part of 4 GiB or more cannot be stored on the FAT drive
        DeletePart,      // the join was finished and renamed, but a part it read could not be deleted
        TargetFolder,    // the target folder is missing or not a folder (fileName: the folder)
        InTheWay,        // an old entry this user may not replace or remove (fileName: it)
        OwnPart,         // the source is one of its old parts, or the result one of its own parts
        EmptySet,        // the parts hold no data: there is nothing to join
        ChecksumInTheWay,   // a file that is not this set's checksum file has its name (fileName: it)
        ChecksumUnreadable, // the set's checksum file cannot be read or is not one (fileName: it)
        Damaged,            // a part, or the joined whole, differs from its checksum (fileName: which)
    };

    Outcome outcome = Finished;
    Failure failure = None;
    QString fileName;   // the file the failure concerns
    int error = 0;      // the C library's error number
    qint64 parts = 0;   // parts on disk (split) or needed (refused split)
    qint64 needed = 0;    // bytes a refused run would have needed (NoSpace)
    qint64 available = 0; // bytes free in the folder then (NoSpace)
    OldSet oldSet = Untouched; // a stopped or failed split

    // What a finished run wrote, for its finish notice: the folder that
    // holds the parts or the result (as the run opened it), the file
    // written (join) or the parts' base name there (split), the bytes written, a split's part size, and whether
    // a file of the result's name was replaced (join) or an old set (split).
    QString folder;
    QString written;
    qint64 totalSize = 0;
    qint64 partSize = 0;
    bool replaced = false;
    qint64 keptParts = 0; // parts a join was to delete that changed since they were read, and stayed
    qint64 deletedParts = 0; // parts a join deleted after it finished, from partsFolder
    QString partsFolder;
    // By the plan, at Start or when the run checked again before touching
    // anything (its lock, the folder's rules): nothing was written or deleted.
    bool refused = false;
    bool verified = false; // a join whose parts and result matched the set's checksum file

    static RunResult failed(Failure failure, const QString& fileName, int error)
    {
        RunResult r;
        r.outcome = Failed;
        r.failure = failure;
        r.fileName = fileName;
        r.error = error;
        return r;
    }
};
