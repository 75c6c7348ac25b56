#pragma once

#include "CopyRange.h"
#include "Folder.h"
#include "RunResult.h"
#include "VolumeProbe.h"

#include <QList>
#include <QString>

// Why a join cannot write resultFileName in destination: it is a folder
// (CreateResult, EISDIR), a named pipe, socket or device (NotRegular), or
// one of baseFileName's parts 1..partCount in parts under another name
// (OwnPart). Finished when it can.
RunResult joinDestinationRefusal(const Folder& parts, const QString& baseFileName, qint64 partCount,
                                 const Folder& destination, const QString& resultFileName);

// What a join into a folder comes to, found before anything is written.
struct JoinFolderPlan {
    RunResult refusal;   // Finished: the join may go on
    FileStatus existing; // what has the result's name there now (a link not followed)
    VolumeInfo volume;   // the folder's file system, as the copy may use it
};

// The rules of a join of baseFileName's parts (in parts) into resultFileName
// in destination: the destination is a folder (CreateResult, EISDIR), a
// pipe or device (NotRegular), one of the parts (OwnPart), or an entry this
// user may not replace (InTheWay); then FAT and free space (see
// checkJoinTarget). The plan and the run (under the locks) both ask this.
JoinFolderPlan planJoinFolders(const Folder& parts, const QString& baseFileName, const Folder& destination,
                               const QString& resultFileName, const QList<qint64>& partSizes,
                               const QList<qint64>& partAllocated, const CopyOptions& copy,
                               const VolumeProbe& volumes);
