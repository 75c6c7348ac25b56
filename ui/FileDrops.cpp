#include "FileDrops.h"

#include "PartSet.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

std::optional<QString> acceptedDrop(const QMimeData* mime, bool joinPage)
{
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1)
        return std::nullopt;
    const QUrl url = mime->urls().constFirst();
    if (!url.isLocalFile())
        return std::nullopt;
    const QFileInfo file(url.toLocalFile());
    if (!file.exists() || file.isDir())
        return std::nullopt;
    if (joinPage && !looksLikePartName(file.fileName()))
        return std::nullopt;
    return file.filePath();
}

std::optional<QString> droppedFolder(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1)
        return std::nullopt;
    const QUrl url = mime->urls().constFirst();
    if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isDir())
        return std::nullopt;
    return url.toLocalFile();
}
