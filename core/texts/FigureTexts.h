#pragma once

#include "PartSizing.h"
#include "TextCatalogue.h"

#include <QString>

class QLocale;

// Texts the window computes from figures, in the given language. Numbers are
// grouped with the locale's separator, which is independent of the language.
// Names and folders are inserted as they are: show the results as plain text.

// "1 Datei", "2 Dateien" / "1 file", "12,345 files".
QString fileCountText(qint64 count, Language language, const QLocale& locale);
// "1 Teil", "3 Teile" / "1 part", "3 parts".
QString partCountText(qint64 count, Language language, const QLocale& locale);
// "1 Byte", "3.000.000.000 Bytes" / "1 byte", "3,000,000,000 bytes".
QString byteCountText(qint64 bytes, Language language, const QLocale& locale);

// The line beside the part count: the part size as read, or that the whole
// file goes into one part and why.
QString partSizeLine(const PartSizeReading& reading, Language language, const QLocale& locale);

// The join page's survey: "3 Dateien. 50.000.000 Bytes" / "3 files. 50,000,000 bytes".
QString setSurveyText(qint64 count, qint64 totalSize, Language language, const QLocale& locale);

// What "into N equal parts" gives, saying when it is fewer parts than asked.
QString equalPartsText(const EqualParts& parts, qint64 wanted, Language language, const QLocale& locale);

// A hint when the split's source is itself a part (x.dd0001), naming the
// first part the split would write (x.dd0001.dd0001); empty otherwise.
QString partSourceHint(const QString& sourcePath, Language language);

// A finished split: how many parts of what size, in which folder.
QString splitFinishedText(qint64 parts, qint64 partSize, qint64 totalSize, const QString& folder,
                          Language language, const QLocale& locale);
// A finished join: the result's name, size and folder.
QString joinFinishedText(const QString& resultPath, qint64 size, Language language, const QLocale& locale);
