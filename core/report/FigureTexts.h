#pragma once

#include "PartSizing.h"
#include "Text.h"

#include <QLocale>
#include <QString>

// Texts the window and the batch compute from figures, in the given
// language. Every number is written in the language's own locale, whatever
// the system's: a German text never carries "13,981,014". Names and folders
// are inserted as they are: show the results as plain text.

// The locale figures are written in: de_DE for German, en_US for English.
QLocale figureLocale(Language language);
// "13.981.014" / "13,981,014".
QString figureNumber(qint64 value, Language language);
// The size as people read it, 1024-based as the file dialog shows it:
// "4,00 GiB" / "4.00 GiB"; below 1 KiB the byte count alone.
QString readableSize(qint64 bytes, Language language);
// The size field's text in the language shown: a number grouped as either
// language groups it ("4.095", "4,095", "17") is grouped as this one does;
// any other text ("1,5", "$400", "abc") stays as typed.
QString fieldTextIn(const QString& fieldText, int unitIndex, Language language);
// A byte count that matters, with the readable size from 1 KiB on:
// "4.293.918.720 Bytes (4,00 GiB)", "952 bytes".
QString sizeText(qint64 bytes, Language language);

// "1 Datei", "2 Dateien" / "1 file", "12,345 files".
QString fileCountText(qint64 count, Language language);
// "1 Teil", "3 Teile" / "1 part", "3 parts".
QString partCountText(qint64 count, Language language);
// "1 Byte", "3.000.000.000 Bytes" / "1 byte", "3,000,000,000 bytes": the
// exact count alone, where a byte more or less is the point.
QString byteCountText(qint64 bytes, Language language);

// The line beside the part count: the part size as read, or that the whole
// file goes into one part and why.
QString partSizeLine(const PartSizeReading& reading, Language language);

// The join page's survey: "3 Dateien. 50.000.000 Bytes (47,68 MiB)" /
// "3 files. 50,000,000 bytes (47.68 MiB)".
QString setSurveyText(qint64 count, qint64 totalSize, Language language);

// What "into N equal parts" gives, saying when it is fewer parts than asked.
QString equalPartsText(const EqualParts& parts, qint64 wanted, Language language);

// A hint when the split's source is itself a part (x.dd0001), naming the
// first part the split would write (x.dd0001.dd0001); empty otherwise.
QString partSourceHint(const QString& sourcePath, Language language);

// A finished split: how many parts of what size, in which folder.
QString splitFinishedText(qint64 parts, qint64 partSize, qint64 totalSize, const QString& folder,
                          Language language);
// A finished join: the result's name, size and folder.
QString joinFinishedText(const QString& resultPath, qint64 size, Language language);

// The part size line with the preset in force (by its place in PartPresets,
// named as its menu item); the line alone for -1.
QString partSizeLine(const PartSizeReading& reading, int presetIndex, Language language);
// Why the preset has its size, from the mail figures, for the e-mail preset;
// empty for the others.
QString presetReason(int presetIndex, Language language);

// What kB and MB count, said where the unit is chosen.
QString unitNote(Language language);
