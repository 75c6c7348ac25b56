/*
 * Writes, parses and reads the text file that lists the SHA-256 of each part of a set and, where
 * known, of the whole file, in the line format of sha256sum. checksumFileText() and
 * parseChecksumFile() are counterparts and share the same escaping of names. readChecksumFile()
 * finds the file in the set's folder, reads it within a size limit and hands the text to the
 * parser. The parser is strict: one line it cannot place, a digest given twice or a gap in the
 * part numbers rejects the whole list.
 */
#include "ChecksumFile.h"

#include "PartSet.h"

#include <QFile>
#include <cerrno>
#include <memory>

namespace {
// In bytes; a line spells it as twice as many hex digits, 64.
constexpr qsizetype DigestLength = 32;

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The name as it stands on a line of sha256sum's, escaped or not. Only
// "\\" and "\n" are escapes where sha256sum writes them; newer versions
// also write "\r", which is read back too.
bool unescape(QByteArrayView escaped, QByteArray& name)
{
    name.clear();
    name.reserve(escaped.size());
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        const char c = escaped[i];
        if (c != '\\') {
            name.append(c);
            continue;
        }
        // A backslash at the very end has nothing to escape, so the name is malformed.
        if (++i == escaped.size())
            return false;
        switch (escaped[i]) {
        case '\\': name.append('\\'); break;
        case 'n': name.append('\n'); break;
        case 'r': name.append('\r'); break;
        default: return false;
        }
    }
    return true;
}

// 1 to 9999 for a part of base, 0 for the whole file, -1 for anything else.
int numberOfName(QByteArrayView name, QByteArrayView base)
{
    if (!name.startsWith(base))
        return -1;
    const QByteArrayView rest = name.sliced(base.size());
    if (rest.isEmpty())
        return 0;
    // The exact length is required, so for base "film" the name "film.dd0012" gives 12, while
    // "film.dd12" is no part. "film.dd0000" is turned away at the end, as parts count from 1.
    if (rest.size() != PartSuffixLength || !rest.startsWith(".dd"))
        return -1;
    int number = 0;
    for (const char c : rest.sliced(3)) {
        if (c < '0' || c > '9')
            return -1;
        number = number * 10 + (c - '0');
    }
    return number > 0 ? number : -1;
}
}

QString checksumFileName(const QString& baseFileName)
{
    return baseFileName + QStringLiteral(".parts.sha256");
}

QByteArray checksumFileText(const QString& baseFileName, const ChecksumList& list)
{
    QByteArray text;
    const auto line = [&](const QByteArray& digest, const QString& name) {
        QByteArray bytes = QFile::encodeName(name);
        if (bytes.contains('\\') || bytes.contains('\n')) {
            // Backslashes are doubled first; the other way round, the backslash just written for a
            // newline would be doubled too. A name a\b is written as a\\b, with one more backslash
            // in front of the digest to mark the line as escaped.
            bytes.replace("\\", "\\\\").replace("\n", "\\n");
            text.append('\\');
        }
        text.append(digest.toHex()).append("  ").append(bytes).append('\n');
    };
    for (qsizetype i = 0; i < list.parts.size(); ++i)
        line(list.parts[i], partFileName(baseFileName, i + 1));
    if (!list.whole.isEmpty())
        line(list.whole, baseFileName);
    return text;
}

ChecksumParse parseChecksumFile(const QByteArray& text, const QString& baseFileName)
{
    ChecksumParse parse;
    const QByteArray base = QFile::encodeName(baseFileName);
    QList<QByteArray> byNumber;
    QByteArray whole;
    QByteArray name;
    qint64 lineNumber = 0;
    const auto bad = [&](qint64 at) {
        parse.ok = false;
        parse.badLine = at;
        parse.list = {};
        return parse;
    };
    qsizetype start = 0;
    while (start < text.size()) {
        ++lineNumber;
        if (lineNumber > MaxChecksumLines)
            return bad(lineNumber);
        qsizetype end = text.indexOf('\n', start);
        // The last line may lack its newline.
        if (end < 0)
            end = text.size();
        QByteArrayView line = QByteArrayView(text).sliced(start, end - start);
        start = end + 1;
        if (line.size() > MaxChecksumLineLength)
            return bad(lineNumber);
        const bool escaped = line.startsWith('\\');
        if (escaped)
            line = line.sliced(1);
        // "<digest> <mode><name>": the mode is " " (text) or "*" (binary).
        if (line.size() < 2 * DigestLength + 3 || line[2 * DigestLength] != ' '
            || (line[2 * DigestLength + 1] != ' ' && line[2 * DigestLength + 1] != '*'))
            return bad(lineNumber);
        const QByteArrayView hex = line.first(2 * DigestLength);
        // Checked here because fromHex() skips characters that are not hex digits and would return
        // a shorter digest without complaint.
        for (const char c : hex) {
            if (!isHexDigit(c))
                return bad(lineNumber);
        }
        const QByteArrayView given = line.sliced(2 * DigestLength + 2);
        if (escaped) {
            if (!unescape(given, name))
                return bad(lineNumber);
        } else {
            name = given.toByteArray();
        }
        int number = numberOfName(name, base);
        // A line ending in CR LF, as Windows saves text: sha256sum reads the
        // name without the CR. A name that itself ends in CR (written as it
        // is) still reads as written.
        if (number < 0 && name.endsWith('\r')) {
            name.chop(1);
            number = numberOfName(name, base);
        }
        const QByteArray digest = QByteArray::fromHex(hex.toByteArray());
        if (number < 0)
            return bad(lineNumber);
        if (number == 0) {
            if (!whole.isEmpty())
                return bad(lineNumber);
            whole = digest;
            continue;
        }
        // Lines may come in any order. A line for part 3 grows the list to three slots, and those
        // not yet filled hold an empty digest, which marks them as not listed. The four-digit
        // suffix keeps the list to 9999 slots.
        if (byNumber.size() < number)
            byNumber.resize(number);
        if (!byNumber[number - 1].isEmpty())
            return bad(lineNumber);
        byNumber[number - 1] = digest;
    }
    // A digest of the whole file alone is no list of parts.
    if (byNumber.isEmpty())
        return bad(0);
    for (const QByteArray& digest : std::as_const(byNumber)) {
        if (digest.isEmpty())
            return bad(0); // a part left out
    }
    parse.ok = true;
    parse.list.parts = byNumber;
    parse.list.whole = whole;
    return parse;
}

ChecksumRead readChecksumFile(const Folder& folder, const QString& baseFileName)
{
    ChecksumRead read;
    const QString name = checksumFileName(baseFileName);
    read.path = folder.filePath(name);
    // The status of the name itself, links not followed, is kept apart from that of the file
    // opened below; removing an old list goes by this one.
    read.entry = folder.statusOf(name, false);
    if (read.entry.kind == FileKind::Missing) {
        // A file that is simply not there leaves the status at its initial value; another error
        // means it cannot be told whether there is one.
        if (read.entry.error != 0 && read.entry.error != ENOENT) {
            read.status = ChecksumRead::Unreadable;
            read.error = read.entry.error;
        }
        return read;
    }
    SysFile file;
    if (!folder.openRead(name, file)) {
        read.status = ChecksumRead::Unreadable;
        read.error = file.error();
        return read;
    }
    read.file = file.statusAtOpen();
    // Checked before the buffer is allocated, so the size of the file found cannot demand more
    // memory than the limit.
    if (read.file.size > MaxChecksumFileSize) {
        read.status = ChecksumRead::Malformed;
        return read;
    }
    QByteArray text(qsizetype(read.file.size) + 1, Qt::Uninitialized);
    qint64 got = 0;
    // One byte more than its size at the open: a file that grew since is caught.
    while (got < text.size()) {
        // A read may return less than asked for, so it goes on until the buffer is full or the
        // file ends. For a file of 500 bytes the buffer has 501, and filling it means the file
        // grew.
        const qint64 n = file.readAt(text.data() + got, text.size() - got, got);
        if (n < 0) {
            read.status = ChecksumRead::Unreadable;
            read.error = file.error();
            return read;
        }
        if (n == 0)
            break;
        got += n;
    }
    if (got > read.file.size) {
        read.status = ChecksumRead::Malformed;
        return read;
    }
    // Cuts off the spare byte, and more if the file shrank meanwhile, so the parser sees only
    // bytes that were read.
    text.truncate(got);
    const ChecksumParse parse = parseChecksumFile(text, baseFileName);
    if (!parse.ok) {
        read.status = ChecksumRead::Malformed;
        read.badLine = parse.badLine;
        return read;
    }
    read.status = ChecksumRead::Read;
    read.list = parse.list;
    return read;
}
