#pragma once

#include "Text.h"

#include <QString>
#include <QtGlobal>

// A message that carries a part as an attachment must stay under the limit
// most mail services set, 25 000 000 bytes for the whole message.
inline constexpr qint64 MailMessageLimit = 25'000'000;
// Room for the message's headers, the MIME part headers and a short text.
inline constexpr qint64 MailHeaderAllowance = 64 * 1024;

// Bytes a part of partSize bytes takes in a message: base64 makes 4
// characters of every 3 bytes (the last group padded), broken into lines of
// at most 76 characters, each ended by CRLF, plus the header allowance.
qint64 mailMessageSize(qint64 partSize);

// The e-mail preset, the largest whole MB that fits:
//   17 MB = 17 825 792 bytes -> ceil(/3) = 5 941 931 groups -> 23 767 724
//   base64 characters -> 312 734 lines -> + 625 468 bytes of CRLF
//   = 24 393 192, + 65 536 for headers = 24 458 728 < 25 000 000.
// 18 MB already needs 25 165 824 characters before any line break.
inline constexpr qint64 MailPartMegabytes = 17;
inline constexpr qint64 MailPartSize = MailPartMegabytes * 1048576;

// The presets of the part size menu, in its order: the menu item's text, the
// size in MB, and the name the command line knows it by.
struct PartPreset {
    Text text;
    qint64 megabytes;
    const char* name;
};
inline constexpr PartPreset PartPresets[] = {
    {Text::PresetFat32, 4095, "fat32"}, // FAT32 takes files up to 4 GiB - 1 byte
    {Text::PresetCd, 700, "cd"},
    {Text::PresetDvd, 4482, "dvd"},
    {Text::PresetMail, MailPartMegabytes, "mail"},
};

// The index in PartPresets of the preset of that name (any case); -1 for none.
int presetByName(const QString& name);
