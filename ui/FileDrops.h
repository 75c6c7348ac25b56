#pragma once

#include <QString>
#include <optional>

class QMimeData;

// The file a drop offers to a page: exactly one local file (not a folder);
// the join page takes only a part's name (".dd" and four characters).
std::optional<QString> acceptedDrop(const QMimeData* mime, bool joinPage);

// The folder a drop offers to a page as its target: exactly one local folder.
std::optional<QString> droppedFolder(const QMimeData* mime);
