#pragma once

#include "TextCatalogue.h"

#include <QRect>
#include <QString>
#include <optional>

// What the program remembers for the user between starts: the language, the
// part size and unit, each page's last folder, the window's place. Stored
// per user by QSettings (on Linux under $XDG_CONFIG_HOME/Parzello).
namespace Preferences {
std::optional<Language> language();
void setLanguage(Language language);

// The size as a number in its unit (an index of the unit list), and the
// name of the preset it came from, if any. A size an older version stored
// as the field's text ("13,981,014") still reads.
struct PartSize {
    qint64 number = 0;
    int unitIndex = 1;
    QString preset;
};
std::optional<PartSize> partSize();
void setPartSize(const PartSize& size);

// "split" or "join": the folder that page's file dialog last showed a file in.
QString folder(const QString& page);
void setFolder(const QString& page, const QString& folder);

// "split" or "join": the folder that page writes into; empty: beside the
// source or the parts.
QString targetFolder(const QString& page);
void setTargetFolder(const QString& page, const QString& folder);

// The join page's "delete the parts after a good paste".
bool deletePartsAfterJoin();
void setDeletePartsAfterJoin(bool on);

// The split page's "write a checksum file"; off until the user turns it on.
bool writeChecksums();
void setWriteChecksums(bool on);

// The window's frame on the desktop (position and size), as last closed.
std::optional<QRect> windowGeometry();
void setWindowGeometry(const QRect& geometry);
}
