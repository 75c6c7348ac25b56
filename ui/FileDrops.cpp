/*
 * Turns a drag's MIME data into the path of one local file or one local folder, or nothing; no
 * state is kept, so asking again on each drag move is fine.
 */
#include "FileDrops.h"

#include "PartSet.h"
#include "SysFile.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

std::optional<QString> acceptedDrop(const QMimeData* mime, bool joinPage)
{
    // Exactly one URL is required before constFirst, which needs a non-empty list.
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1)
        return std::nullopt;
    const QUrl url = mime->urls().constFirst();
    if (!url.isLocalFile())
        return std::nullopt;
    const QFileInfo file(url.toLocalFile());
    const FileKind kind = statusOf(file.filePath(), true).kind;
    if (kind == FileKind::Missing || kind == FileKind::Directory)
        return std::nullopt;
    // On the split page a part's name passes too, as an ordinary source.
    if (joinPage && !looksLikePartName(file.fileName()))
        return std::nullopt;
    return file.filePath();
}

std::optional<QString> droppedFolder(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1)
        return std::nullopt;
    const QUrl url = mime->urls().constFirst();
    if (!url.isLocalFile() || statusOf(url.toLocalFile(), true).kind != FileKind::Directory)
        return std::nullopt;
    return url.toLocalFile();
}
