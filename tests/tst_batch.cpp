// The batch command line as a script sees it: the real program run with
// its arguments, its exit code, what it writes to standard output and to
// standard error, and what is in the folder afterwards.
#include "ChecksumFile.h"
#include "Digest.h"
#include "ExitClass.h"
#include "PartSet.h"
#include "SetLock.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <unistd.h>

// Makes the files a case starts from, in the given folder.
using Setup = std::function<void(const QString& dir)>;
// Registers the function type with Qt's meta-type system, which lets a data row carry a setup
// through addColumn and QFETCH. The macro belongs at global scope, outside the unnamed namespace
// below.
Q_DECLARE_METATYPE(Setup)

namespace {
// Stands for the byte 0xE4 in an argument: not valid UTF-8, so no QString
// can carry it to the program; the shell that starts it puts it in.
const QString Latin1Byte = QStringLiteral("<E4>");

// Creates the parts of a set, the list's index 0 becoming part 1. A size of 0 gives an empty part,
// which is not the same as a missing one: a case that needs a gap writes the part and then removes
// it.
void writeParts(const QString& base, const QList<qint64>& sizes)
{
    // The third argument differs from part to part. The row "verify, damaged" relies on this: it
    // rewrites part 2 with 99 in place of 2 to get other bytes at the same size.
    for (qsizetype i = 0; i < sizes.size(); ++i)
        writeRandomFile(partFileName(base, i + 1), sizes.at(i), quint32(i + 1));
}

// Writes base's checksum file for the parts there now (and the whole file,
// when base is there too).
void writeChecksums(const QString& base)
{
    // Reads the file in one piece before hashing it, which is fine for the few kilobytes these
    // cases use.
    const auto digestOf = [](const QString& path) {
        Sha256 digest;
        const QByteArray data = readFile(path);
        digest.add(data.constData(), data.size());
        return digest.result();
    };
    // The list is taken from the folder as it is at this moment. A case that wants a list naming a
    // part that is gone, damaged or extra therefore has to change the folder after this call, not
    // before.
    ChecksumList list;
    // Counts up from 1 and stops at the first number without a file, so parts behind a gap would
    // not be listed.
    for (qint64 n = 1; QFile::exists(partFileName(base, n)); ++n)
        list.parts << digestOf(partFileName(base, n));
    // Without the whole file beside the parts, list.whole keeps its default value; writeCheckedSet
    // takes this path in a fresh folder.
    if (QFile::exists(base))
        list.whole = digestOf(base);
    // The text gets the bare name, not the path: for a base of /tmp/a/work/x this is x.
    const QString name = base.section(u'/', -1);
    QFile file(base + ".parts.sha256");
    // A failing QVERIFY marks the test as failed but returns only from the function it stands in,
    // here this helper. The same holds for the QVERIFY lines in the setup functions below.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(checksumFileText(name, list));
}

// A set of three parts with its checksum file, the whole file not beside it.
void writeCheckedSet(const QString& base)
{
    writeParts(base, {1000, 1000, 1000});
    writeChecksums(base);
}

// What one run of the program left behind, filled by run(). The exit code stays -1 when the
// program did not end by itself, a value no case expects.
struct Ran {
    int exitCode = -1;
    QString out;
    QString err;
};
}

// Each test makes its files in a temporary folder, starts the program through run() and compares
// exit code, output and folder. Qt Test calls the private slots and feeds a slot from the one with
// the same name and _data behind it; the two static helpers under plain private are not slots and
// so are not run as tests.
class TestBatch : public QObject {
    Q_OBJECT
private slots:
    // One row for each command line; cases() runs once for every row. The values of a row must
    // come in the order of the columns and with their types, or Qt Test stops at the mismatch.
    void cases_data()
    {
        // A lambda has a type of its own that does not match this column, which is why setups are
        // either named Setup constants or wrapped in Setup(...) where they stand in a row.
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QStringList>("arguments"); // %D: the case's folder
        QTest::addColumn<QString>("language");      // en, de, C, or empty for no LANG
        // In the rows below, 0 is success, also when a warning was written, and 2 is a command
        // line that was not accepted. Both 1 and 3 mean failure, and the rows pin down which of
        // the two a script gets.
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out"); // what standard output holds; empty: nothing at all
        QTest::addColumn<QString>("err"); // the same for standard error
        // Compared as a list, so the names have to be in the order folderEntries gives them. An
        // empty list cannot be used to say that the folder is empty, because cases() then skips
        // the comparison.
        QTest::addColumn<QStringList>("entries"); // the folder afterwards; empty: not checked

        // With --size 1K these 3000 bytes make two parts of 1024 and a last one of 3000 - 2048 =
        // 952 bytes, the numbers the split rows expect.
        const Setup source = [](const QString& dir) { writeRandomFile(dir + "/x", 3000); };
        // Three parts without a whole file, and an empty folder o that can take the result.
        const Setup withTarget = [](const QString& dir) {
            writeParts(dir + "/x", {1000, 1000, 1000});
            QDir(dir).mkdir("o");
        };
        // For commands whose input is missing: the folder stays empty.
        const Setup nothing = [](const QString&) {};
        // The 10-byte x stands where the join wants to put its 3000-byte result, so the size in
        // the finish line tells the new file from the old one.
        const Setup setAndResult = [](const QString& dir) {
            writeParts(dir + "/x", {1000, 1000, 1000});
            writeRandomFile(dir + "/x", 10);
        };
        // The source and its three parts, as a split of the 3000-byte source leaves them. The rows
        // that split x in its own folder share this list.
        const QStringList x{"x", "x.dd0001", "x.dd0002", "x.dd0003"};
        const QString seeHelp = QStringLiteral("\nTry 'parzello --help' for more.\n");

        // The finish line is the window's, on standard output; --quiet leaves
        // out that and nothing else.
        QTest::newRow("split")
            << source << QStringList{"--split", "%D/x", "--size", "1K"} << "en" << 0
            << "3 parts of 1,024 bytes (1.00 KiB), the last 952 bytes, written to %D\n" << "" << x;
        // Only the language differs from the row before: German groups thousands with a point and
        // writes the decimal comma, so 1,024 and 1.00 become 1.024 and 1,00.
        QTest::newRow("split, German")
            << source << QStringList{"--split", "%D/x", "--size", "1K"} << "de" << 0
            << "3 Teile zu 1.024 Bytes (1,00 KiB), der letzte 952 Bytes, in %D geschrieben\n" << "" << x;
        // Its numbers are written as the language it prints writes them,
        // whatever the locale: German under C or without LANG.
        QTest::newRow("split, LANG=C")
            << source << QStringList{"--split", "%D/x", "--size", "1K"} << "C" << 0
            << "3 Teile zu 1.024 Bytes (1,00 KiB), der letzte 952 Bytes, in %D geschrieben\n" << "" << x;
        // 4 MiB is 4194304 bytes; three such parts hold 12582912 of the 13981014 bytes, and
        // 1398102 are left for the fourth, which is 1.33 MiB. The last part is big enough to get a
        // rounded size of its own, unlike the 952 bytes above.
        QTest::newRow("split, no LANG")
            << Setup([](const QString& dir) { writeRandomFile(dir + "/x", 13981014); })
            << QStringList{"--split", "%D/x", "--size", "4M"} << "" << 0
            << "4 Teile zu 4.194.304 Bytes (4,00 MiB), der letzte 1.398.102 Bytes (1,33 MiB), in %D geschrieben\n" << ""
            << QStringList{"x", "x.dd0001", "x.dd0002", "x.dd0003", "x.dd0004"};
        QTest::newRow("split, quiet") << source << QStringList{"--split", "%D/x", "--size", "1K", "--quiet"} << "en"
                                      << 0 << "" << "" << x;
        // 3000 divides evenly by 3, so the line has no clause about a shorter last part.
        QTest::newRow("equal parts") << source << QStringList{"--split", "%D/x", "--parts", "3"} << "en" << 0
                                     << "3 parts of 1,000 bytes written to %D\n" << "" << x;
        // 5 bytes in 4 parts round up to 2 bytes a part, and 2 + 2 + 1 already holds everything
        // after three. The run still succeeds, and the note appears on standard error in spite of
        // --quiet.
        QTest::newRow("fewer equal parts than asked")
            << Setup([](const QString& dir) { writeRandomFile(dir + "/x", 5); })
            << QStringList{"--split", "%D/x", "--parts", "4", "--quiet"} << "en" << 0 << ""
            << "Parzello: A part size of 2 bytes gives 3 parts, not 4\n" << x;

        // A set of the name in the target is replaced only with --force, as
        // the window replaces it only on Yes.
        const Setup sourceAndOldSet = [](const QString& dir) {
            // The old set has two parts and the new one would have three, so a refused run shows
            // in the folder as a missing x.dd0003.
            writeRandomFile(dir + "/x", 3000);
            writeParts(dir + "/x", {2000, 1000});
        };
        // The expected text ends before the date, which changes with each run; that works because
        // cases() looks for the text inside the output instead of comparing all of it. The 3,000
        // bytes are the two old parts, 2000 + 1000.
        QTest::newRow("split over a set, refused")
            << sourceAndOldSet << QStringList{"--split", "%D/x", "--size", "1K", "--quiet"} << "en" << 3 << ""
            << "Parzello: The target folder already holds parts of this name (--force replaces them): %D\n"
               "2 parts in this folder, 3,000 bytes (2.93 KiB) in all, last modified "
            << QStringList{"x", "x.dd0001", "x.dd0002"};
        QTest::newRow("split over a set, refused, German")
            << sourceAndOldSet << QStringList{"--split", "%D/x", "--size", "1K"} << "de" << 3 << ""
            << "Parzello: Im Zielordner liegen bereits Teile dieses Namens (--force ersetzt sie): %D\n"
               "2 Teile in diesem Ordner, zusammen 3.000 Bytes (2,93 KiB), zuletzt geändert "
            << QStringList{"x", "x.dd0001", "x.dd0002"};
        // The same start as the refused rows, but now x.dd0003 must appear and the finish line is
        // that of a plain split.
        QTest::newRow("split over a set with --force")
            << sourceAndOldSet << QStringList{"--split", "%D/x", "--size", "1K", "--force"} << "en" << 0
            << "3 parts of 1,024 bytes (1.00 KiB), the last 952 bytes, written to %D\n" << "" << x;
        // The option allows a replacement but does not demand one: without an old set the split
        // runs as usual and says nothing.
        QTest::newRow("split with --force, nothing to replace")
            << source << QStringList{"--split", "%D/x", "--size", "1K", "--force", "--quiet"} << "en" << 0 << "" << ""
            << x;

        // Every other line goes to standard error, --quiet or not.
        QTest::newRow("empty file")
            << Setup([](const QString& dir) { writeRandomFile(dir + "/x", 0); })
            << QStringList{"--split", "%D/x", "--size", "1K", "--quiet"} << "en" << 1 << ""
            << "Parzello: The file is empty: no part written\n" << QStringList{"x"};
        QTest::newRow("no such file") << nothing << QStringList{"--split", "%D/x", "--size", "1K", "--quiet"} << "en"
                                      << 1 << "" << "Parzello: File does not exist\n%D/x\n" << QStringList{};
        // One byte a part would need 10000 parts, one more than the limit of 9999. The folder must
        // hold the source alone afterwards: the count is checked before the first part is written.
        QTest::newRow("too many parts")
            << Setup([](const QString& dir) { writeRandomFile(dir + "/x", 10000); })
            << QStringList{"--split", "%D/x", "--size", "1"} << "en" << 3 << ""
            << "Parzello: 10,000 files – at most 9999 parts\n" << QStringList{"x"};

        // A usage error: one line and where to read more.
        QTest::newRow("size twice") << source << QStringList{"--split", "%D/x", "--size", "3", "--size", "5"} << "en"
                                    << 2 << "" << "Parzello: given more than once: --size" + seeHelp
                                    << QStringList{"x"};
        // The repeated option comes before --split here, so the check does not depend on the order
        // of the arguments.
        QTest::newRow("preset twice") << source << QStringList{"--preset", "cd", "--preset", "dvd", "--split", "%D/x"}
                                      << "en" << 2 << "" << "Parzello: given more than once: --preset" + seeHelp
                                      << QStringList{"x"};
        QTest::newRow("size and parts") << source << QStringList{"--split", "%D/x", "--size", "3", "--parts", "2"}
                                        << "en" << 2 << ""
                                        << "Parzello: --split needs exactly one of --size, --parts, --preset" + seeHelp
                                        << QStringList{"x"};
        QTest::newRow("unknown option, German")
            << source << QStringList{"--split", "%D/x", "--frob"} << "de" << 2 << ""
            << "Parzello: Unbekannte Option 'frob'.\nWeitere Informationen mit „parzello --help“.\n"
            << QStringList{"x"};
        // Bytes the locale cannot read name another folder once decoded.
        QTest::newRow("target folder not in the locale's encoding")
            << Setup([](const QString& dir) {
                   // The folder made next is named with the replacement character, which is what a
                   // lossy decoding of the byte 0xE4 would give. A program that went by the
                   // decoded name would find this folder and write into it; the row expects an
                   // error with exit code 1 instead.
                   writeRandomFile(dir + "/x", 3000);
                   QDir(dir).mkdir(QStringLiteral("\uFFFD"));
               })
            << QStringList{"--split", "%D/x", "--size", "1K", "--into", "%D/" + Latin1Byte} << "en" << 1 << ""
            << "the name is not valid in this system's character encoding" << QStringList{"x", "\uFFFD"};

        // A join: the result's name, size and folder; "replacing" when it did.
        QTest::newRow("join into a folder")
            << withTarget << QStringList{"--join", "%D/x.dd0002", "--into", "%D/o"} << "en" << 0
            << "x of 3,000 bytes (2.93 KiB) written to %D/o\n" << "" << QStringList{"o", "x.dd0001", "x.dd0002", "x.dd0003"};
        // The empty list leaves the folder unchecked; the size in the message, 3,000 bytes and not
        // 10, is what shows the join.
        QTest::newRow("join replacing with --force")
            << setAndResult << QStringList{"--join", "%D/x.dd0001", "--force"} << "en" << 0
            << "x of 3,000 bytes (2.93 KiB) written to %D, replacing the file that was there\n" << "" << QStringList{};
        // A refusal is not silenced by --quiet, and its message names the option that would allow
        // the replacement.
        QTest::newRow("join refused without --force")
            << setAndResult << QStringList{"--join", "%D/x.dd0001", "--quiet"} << "en" << 3 << ""
            << "Parzello: Target file already exists (--force replaces it): %D/x\n" << QStringList{};

        // Findings about the set: a gap refuses it, short and empty parts warn.
        QTest::newRow("gap")
            << Setup([](const QString& dir) {
                   // Part 2 is written only to be removed again, which leaves parts 1 and 3 with a
                   // hole between them.
                   writeParts(dir + "/g", {10, 0, 10});
                   QFile::remove(dir + "/g.dd0002");
               })
            << QStringList{"--join", "%D/g.dd0001"} << "en" << 3 << ""
            << "Parzello: Part 2 is missing – the set cannot be pasted like this.\n"
            << QStringList{"g.dd0001", "g.dd0003"};
        // A middle part shorter than part 1 is suspicious but not fatal: the join writes all 10 +
        // 3 + 10 = 23 bytes, exits with 0 and puts the warning on standard error.
        QTest::newRow("short middle part")
            << Setup([](const QString& dir) { writeParts(dir + "/s", {10, 3, 10}); })
            << QStringList{"--join", "%D/s.dd0001"} << "en" << 0 << "s of 23 bytes written to %D\n"
            << "Parzello: Caution: part 2 has 3 bytes but part 1 has 10 bytes – it may be incomplete.\n"
            << QStringList{"s", "s.dd0001", "s.dd0002", "s.dd0003"};
        // Differs from the gap row in that part 2 exists with 0 bytes: this only warns, and
        // --quiet does not hide the warning.
        QTest::newRow("empty middle part, quiet")
            << Setup([](const QString& dir) { writeParts(dir + "/m", {10, 0, 10}); })
            << QStringList{"--join", "%D/m.dd0001", "--quiet"} << "en" << 0 << ""
            << "Parzello: Caution: part 2 is empty (0 bytes).\n"
            << QStringList{"m", "m.dd0001", "m.dd0002", "m.dd0003"};

        // Refused by the plan, which knows the target, before anything is written.
        QTest::newRow("result is a link to part 1")
            << Setup([](const QString& dir) {
                   // The link below has a relative target, which is resolved from the folder the
                   // link is in. Since --force already permits replacing an existing file, the
                   // refusal can only come from seeing that the target is one of the parts.
                   writeParts(dir + "/l", {10, 10});
                   QFile::link("l.dd0001", dir + "/l");
               })
            << QStringList{"--join", "%D/l.dd0001", "--force"} << "en" << 3 << ""
            << "Parzello: The result would replace one of its own parts.\n%D/l\n"
            << QStringList{"l", "l.dd0001", "l.dd0002"};
        QTest::newRow("source is one of its old parts")
            << Setup([](const QString& dir) {
                   // The source h becomes a link to h.dd0002, a part this split would have to
                   // replace while reading from it. The message names that part and not the link.
                   writeParts(dir + "/h", {10, 10});
                   QFile::remove(dir + "/h");
                   QFile::link(dir + "/h.dd0002", dir + "/h");
               })
            << QStringList{"--split", "%D/h", "--size", "1"} << "en" << 3 << ""
            << "Parzello: The file to cut is itself one of its old parts.\n%D/h.dd0002\n"
            << QStringList{"h", "h.dd0001", "h.dd0002"};
        QTest::newRow("split into a missing folder")
            << source << QStringList{"--split", "%D/x", "--size", "1K", "--into", "%D/nowhere"} << "en" << 3 << ""
            << "Parzello: The target folder does not exist or is not a folder.\n%D/nowhere\n" << QStringList{"x"};
        // The path given exists but is a file; the message is the same as for a missing folder,
        // here in German.
        QTest::newRow("join into a file")
            << withTarget << QStringList{"--join", "%D/x.dd0001", "--into", "%D/x.dd0003"} << "de" << 3 << ""
            << "Parzello: Der Zielordner existiert nicht oder ist kein Ordner.\n%D/x.dd0003\n"
            << QStringList{"o", "x.dd0001", "x.dd0002", "x.dd0003"};
        // What is beside the source or the parts does not matter elsewhere.
        QTest::newRow("split elsewhere, a hard link of the source beside it")
            << Setup([](const QString& dir) {
                   // The link named x.dd0001 is the same file as x, so writing a part 1 beside the
                   // source would destroy the source. With --into the parts go to o, and the link
                   // must neither stop the split nor disappear.
                   writeRandomFile(dir + "/x", 3000);
                   QDir(dir).mkdir("o");
                   // The system call is used because QFile::link makes symbolic links on Unix, and
                   // this case needs a hard one.
                   QVERIFY(::link(QFile::encodeName(dir + "/x"), QFile::encodeName(dir + "/x.dd0001")) == 0);
               })
            << QStringList{"--split", "%D/x", "--size", "1K", "--into", "%D/o", "--quiet"} << "en" << 0 << "" << ""
            << QStringList{"o", "x", "x.dd0001"};
        QTest::newRow("join elsewhere, a folder with the result's name beside the parts")
            << Setup([](const QString& dir) {
                   // The folder q made next would block a result named q in this place. The result
                   // goes to o, so the join has to succeed and leave that folder alone.
                   writeParts(dir + "/q", {10, 10});
                   QDir(dir).mkdir("q");
                   QDir(dir).mkdir("o");
               })
            << QStringList{"--join", "%D/q.dd0001", "--into", "%D/o"} << "en" << 0
            << "q of 20 bytes written to %D/o\n" << "" << QStringList{"o", "q", "q.dd0001", "q.dd0002"};

        // Nothing to join: each reason in its own words, not "does not exist".
        QTest::newRow("folder as part 1")
            << Setup([](const QString& dir) { QDir(dir).mkdir("f.dd0001"); })
            << QStringList{"--join", "%D/f.dd0001"} << "en" << 3 << ""
            << "Parzello: opening file '%D/f.dd0001'\nThis is a folder, not a file. (Error21)\n"
            << QStringList{"f.dd0001"};
        // The command names part 2 while the message names part 1: the program finds the set from
        // any of its parts.
        QTest::newRow("parts hold no data")
            << Setup([](const QString& dir) { writeParts(dir + "/e", {0, 0}); })
            << QStringList{"--join", "%D/e.dd0002"} << "en" << 3 << ""
            << "Parzello: The parts hold no data: there is nothing to paste.\n%D/e.dd0001\n"
            << QStringList{"e.dd0001", "e.dd0002"};
        // The checksum file: written with --checksums, checked by every
        // join and by --verify.
        const QStringList checked{"x.dd0001", "x.dd0002", "x.dd0003", "x.parts.sha256"};
        // With --checksums the finish output gets a second line that gives the path of the list.
        QTest::newRow("split with checksums")
            << source << QStringList{"--split", "%D/x", "--size", "1K", "--checksums"} << "en" << 0
            << "3 parts of 1,024 bytes (1.00 KiB), the last 952 bytes, written to %D\nChecksum file: %D/x.parts.sha256\n" << ""
            << QStringList{"x", "x.dd0001", "x.dd0002", "x.dd0003", "x.parts.sha256"};
        // The 10 random bytes are no checksum list, so the file counts as the user's own. The
        // folder list shows that the split stopped before writing a single part.
        QTest::newRow("split with checksums, another file under its name")
            << Setup([](const QString& dir) {
                   writeRandomFile(dir + "/x", 3000);
                   writeRandomFile(dir + "/x.parts.sha256", 10);
               })
            << QStringList{"--split", "%D/x", "--size", "1K", "--checksums"} << "en" << 3 << ""
            << "Parzello: Another file has the checksum file's name; it stays, and nothing was written.\n%D/x.parts.sha256\n"
            << QStringList{"x", "x.parts.sha256"};
        // The set's list is called x.parts.sha256, so a file called x.sha256 is not in its way and
        // both are there afterwards.
        QTest::newRow("split with checksums beside the user's own x.sha256")
            << Setup([](const QString& dir) {
                   writeRandomFile(dir + "/x", 3000);
                   writeRandomFile(dir + "/x.sha256", 10);
               })
            << QStringList{"--split", "%D/x", "--size", "1K", "--checksums", "--quiet"} << "en" << 0 << "" << ""
            << QStringList{"x", "x.dd0001", "x.dd0002", "x.dd0003", "x.parts.sha256", "x.sha256"};
        QTest::newRow("join verified")
            << Setup([](const QString& dir) { writeCheckedSet(dir + "/x"); })
            << QStringList{"--join", "%D/x.dd0003"} << "en" << 0
            << "x of 3,000 bytes (2.93 KiB) written to %D\nAll parts and the result match the checksum file.\n" << ""
            << QStringList{"x"} + checked;
        // The list goes together with the parts it describes; only the result is left.
        QTest::newRow("join verified, deleting the parts and their list")
            << Setup([](const QString& dir) { writeCheckedSet(dir + "/x"); })
            << QStringList{"--join", "%D/x.dd0001", "--delete-parts", "--quiet"} << "en" << 0 << "" << ""
            << QStringList{"x"};
        // The list still names three parts. Without it, parts 1 and 2 would look like a complete
        // set; with it, the loss of the last part is noticed and no result is written.
        QTest::newRow("join, last part gone")
            << Setup([](const QString& dir) {
                   writeCheckedSet(dir + "/x");
                   QFile::remove(dir + "/x.dd0003");
               })
            << QStringList{"--join", "%D/x.dd0001"} << "en" << 3 << ""
            << "Parzello: Part 3 is missing – the set cannot be pasted like this.\n"
            << QStringList{"x.dd0001", "x.dd0002", "x.parts.sha256"};
        // The part keeps its size, so nothing but its checksum can give the damage away. The
        // folder list also shows that no result x stays behind.
        QTest::newRow("join, a byte of part 2 flipped")
            << Setup([](const QString& dir) {
                   writeCheckedSet(dir + "/x");
                   QFile part(dir + "/x.dd0002");
                   QVERIFY(part.open(QIODevice::ReadWrite));
                   part.seek(500);
                   // Reading the byte moves the position on by one, hence the second seek before
                   // writing. XOR with 1 changes the lowest bit, so the new byte differs from the
                   // old one whatever it was.
                   char c = 0;
                   part.getChar(&c);
                   part.seek(500);
                   part.putChar(char(c ^ 1));
               })
            << QStringList{"--join", "%D/x.dd0001"} << "en" << 1 << ""
            << "Parzello: The checksum does not match (damaged or from another set); nothing was replaced: '%D/x.dd0002'\n"
            << checked;
        // Part 4 follows on without a gap and would be pasted as well. As the list has no checksum
        // for it, it is treated as one that does not match.
        QTest::newRow("join, a part the checksum file does not list")
            << Setup([](const QString& dir) {
                   writeCheckedSet(dir + "/x");
                   writeRandomFile(dir + "/x.dd0004", 10);
               })
            << QStringList{"--join", "%D/x.dd0001"} << "en" << 1 << ""
            << "The checksum does not match (damaged or from another set); nothing was replaced: '%D/x.dd0004'"
            << QStringList{"x.dd0001", "x.dd0002", "x.dd0003", "x.dd0004", "x.parts.sha256"};
        // 100 random bytes stand where the list should be. The join does not quietly go on without
        // a check; it refuses and names the option that turns checking off.
        QTest::newRow("join, checksum file not one")
            << Setup([](const QString& dir) {
                   writeParts(dir + "/x", {1000, 1000, 1000});
                   writeRandomFile(dir + "/x.parts.sha256", 100);
               })
            << QStringList{"--join", "%D/x.dd0001"} << "en" << 3 << ""
            << "Parzello: The set's checksum file cannot be read or is not one.\n%D/x.parts.sha256\n"
               "Parzello: --no-verify pastes without checking\n"
            << checked;
        // The same files as in the row before, now pasted. The unreadable list is left where it
        // is.
        QTest::newRow("join, checksum file not one, --no-verify")
            << Setup([](const QString& dir) {
                   writeParts(dir + "/x", {1000, 1000, 1000});
                   writeRandomFile(dir + "/x.parts.sha256", 100);
               })
            << QStringList{"--join", "%D/x.dd0001", "--no-verify"} << "en" << 0 << "x of 3,000 bytes (2.93 KiB) written to %D\n"
            << "" << QStringList{"x"} + checked;
        QTest::newRow("verify, good")
            << Setup([](const QString& dir) { writeCheckedSet(dir + "/x"); })
            << QStringList{"--verify", "%D/x.dd0002"} << "en" << 0 << "All 3 parts match the checksum file.\n" << ""
            << checked;
        // The argument is the name of the whole file, which does not exist here; --verify accepts
        // it as well as a part's name. The findings are the command's result and go to standard
        // output, although the exit code is 3.
        QTest::newRow("verify, short set")
            << Setup([](const QString& dir) {
                   writeCheckedSet(dir + "/x");
                   QFile::remove(dir + "/x.dd0003");
               })
            << QStringList{"--verify", "%D/x"} << "de" << 3 << "Teil 3 fehlt.\n2 von 3 Teilen sind in Ordnung.\n"
            << "" << QStringList{"x.dd0001", "x.dd0002", "x.parts.sha256"};
        // One part is damaged and one is missing: the exit code is 1 as for damage, not 3 as for
        // the missing part alone in the row before.
        QTest::newRow("verify, damaged")
            << Setup([](const QString& dir) {
                   writeCheckedSet(dir + "/x");
                   writeRandomFile(dir + "/x.dd0002", 1000, 99);
                   QFile::remove(dir + "/x.dd0003");
               })
            << QStringList{"--verify", "%D/x.dd0001"} << "en" << 1
            << "Part 2 is damaged.\nPart 3 is missing.\n1 of 3 parts are good.\n" << ""
            << QStringList{"x.dd0001", "x.dd0002", "x.parts.sha256"};
        // What the join refuses, the check does not call good.
        QTest::newRow("verify, a part the checksum file does not list")
            << Setup([](const QString& dir) {
                   // The extra part counts in the total, which gives 3 of 4, and is reported as
                   // damaged since the list has no checksum for it.
                   writeCheckedSet(dir + "/x");
                   writeRandomFile(dir + "/x.dd0004", 10);
               })
            << QStringList{"--verify", "%D/x.dd0001"} << "en" << 1 << "Part 4 is damaged.\n3 of 4 parts are good.\n"
            << "" << QStringList{"x.dd0001", "x.dd0002", "x.dd0003", "x.dd0004", "x.parts.sha256"};
        // A list that cannot be read says where and why, as the join does.
        QTest::newRow("verify, its folder missing")
            << nothing << QStringList{"--verify", "%D/none/x.dd0001"} << "en" << 1 << ""
            << "Parzello: The set's checksum file cannot be read or is not one.\n%D/none/x.parts.sha256 (Error2)\n"
            << QStringList{};
        // The number is the system's error code, 21 for a folder where a file was expected; the
        // row before has 2, for a path that does not exist.
        QTest::newRow("verify, checksum file a folder")
            << Setup([](const QString& dir) {
                   writeParts(dir + "/x", {1000, 1000, 1000});
                   QDir(dir).mkdir("x.parts.sha256");
               })
            << QStringList{"--verify", "%D/x.dd0001"} << "en" << 1 << ""
            << "Parzello: The set's checksum file cannot be read or is not one.\n%D/x.parts.sha256 (Error21)\n"
            << checked;
        // What another user may put under the list's or a part's name: read
        // without waiting, and never taken for a list or a good part.
        const QString notOne = "Parzello: The set's checksum file cannot be read or is not one.\n%D/x.parts.sha256";
        // Opening a named pipe for reading normally waits until somebody opens it for writing,
        // which nobody does here. A program that waited would run into the time limit in run().
        QTest::newRow("verify, checksum file a named pipe")
            << Setup([](const QString& dir) {
                   writeParts(dir + "/x", {1000, 1000, 1000});
                   QVERIFY(makeFifo(dir + "/x.parts.sha256"));
               })
            << QStringList{"--verify", "%D/x.dd0001"} << "en" << 1 << "" << notOne + " (Error22)\n" << checked;
        // /dev/zero can be read without end, so a program that read the list to its end would
        // never finish. The join exits with 3 where --verify exits with 1 for the same message.
        QTest::newRow("join, checksum file a link to /dev/zero")
            << Setup([](const QString& dir) {
                   writeParts(dir + "/x", {1000, 1000, 1000});
                   QVERIFY(QFile::link("/dev/zero", dir + "/x.parts.sha256"));
               })
            << QStringList{"--join", "%D/x.dd0001"} << "en" << 3 << "" << notOne + " (Error22)\n" << checked;
        // The message carries no error number here, unlike the rows for the pipe and the device.
        QTest::newRow("join, checksum file of zeros, sparse and too large")
            << Setup([](const QString& dir) {
                   writeParts(dir + "/x", {1000, 1000, 1000});
                   QFile list(dir + "/x.parts.sha256");
                   // Resizing the empty file gives it 64 << 20 = 67108864 bytes, all read as
                   // zeros, without writing them; on file systems with sparse files it takes
                   // hardly any space.
                   QVERIFY(list.open(QIODevice::WriteOnly) && list.resize(qint64(64) << 20));
               })
            << QStringList{"--join", "%D/x.dd0001"} << "en" << 3 << "" << notOne + "\n" << checked;
        // The pipe replaces the part after the list was written, so the list still expects a part
        // 2. The check must report it and go on: part 3 is still counted as good.
        QTest::newRow("verify, part 2 a named pipe")
            << Setup([](const QString& dir) {
                   writeCheckedSet(dir + "/x");
                   QFile::remove(dir + "/x.dd0002");
                   QVERIFY(makeFifo(dir + "/x.dd0002"));
               })
            << QStringList{"--verify", "%D/x.dd0001"} << "en" << 1
            << "Part 2 cannot be read. (Error22)\n2 of 3 parts are good.\n" << "" << checked;
        // As with the pipe, one unreadable part does not end the check; the other two are counted
        // and the exit code is 1.
        QTest::newRow("verify, part 3 a folder")
            << Setup([](const QString& dir) {
                   writeCheckedSet(dir + "/x");
                   QFile::remove(dir + "/x.dd0003");
                   QDir(dir).mkdir("x.dd0003");
               })
            << QStringList{"--verify", "%D/x.dd0001"} << "en" << 1
            << "Part 3 cannot be read. (Error21)\n2 of 3 parts are good.\n" << "" << checked;
        // A list that is not there gives exit code 3, one that is there but cannot be read gives 1
        // under --verify.
        QTest::newRow("verify, no checksum file")
            << withTarget << QStringList{"--verify", "%D/x.dd0001"} << "en" << 3 << ""
            << "Parzello: This set has no checksum file.\n" << QStringList{};
        // Only the option's name is looked for on standard error; the rest of the wording is left
        // open.
        QTest::newRow("verify with --into")
            << withTarget << QStringList{"--verify", "%D/x.dd0001", "--into", "%D/o"} << "en" << 2 << ""
            << "--into" << QStringList{};
        QTest::newRow("--no-verify with a split")
            << source << QStringList{"--split", "%D/x", "--size", "1K", "--no-verify"} << "en" << 2 << ""
            << "--no-verify" << QStringList{"x"};
        QTest::newRow("no part") << nothing << QStringList{"--join", "%D/n.dd0001"} << "de" << 1 << ""
                                 << "Parzello: beim Öffnen der Datei '%D/n.dd0001'\nDie Datei oder der Ordner "
                                    "existiert nicht. (Fehler 2)\n"
                                 << QStringList{};
    }
    // Runs one row: make the files, run the program, compare. The fetched values are local copies,
    // so putting the real folder in place of %D does not touch the table.
    void cases()
    {
        QFETCH(Setup, setup);
        QFETCH(QStringList, arguments);
        QFETCH(QString, language);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(QStringList, entries);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The files are one level below the temporary folder, which itself serves as the program's
        // home. Settings the program may save there do not turn up among the entries compared at
        // the end.
        const QString work = dir.filePath("work");
        QVERIFY(QDir().mkdir(work));
        setup(work);
        // The real path is known only now, so the rows write %D for it; the expected texts get the
        // same replacement after the run.
        for (QString& argument : arguments)
            argument.replace("%D", work);
        const Ran ran = run(dir.path(), arguments, language);
        // Written as a condition with a message instead of QCOMPARE, so that a wrong exit code is
        // reported together with what the program wrote to standard error.
        QVERIFY2(ran.exitCode == exitCode, qPrintable(QString::number(ran.exitCode) + u' ' + ran.err));
        out.replace("%D", work);
        err.replace("%D", work);
        // Every string contains the empty one, so a plain contains() would accept any output where
        // none is expected. Empty therefore has its own test.
        QVERIFY2(out.isEmpty() ? ran.out.isEmpty() : ran.out.contains(out), qPrintable(ran.out));
        QVERIFY2(err.isEmpty() ? ran.err.isEmpty() : ran.err.contains(err), qPrintable(ran.err));
        if (!entries.isEmpty())
            QCOMPARE(folderEntries(work), entries);
    }

    // --verify holds the set as a join does: another run on it refuses the
    // check, as it refuses a join, and nothing is read.
    void verifyWhileAnotherRunHoldsTheSet()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath("x");
        writeCheckedSet(base);
        // Held by this test process while the program runs as another one, which makes the test
        // the other run. It has to be acquired before run() and stays in scope until the end of
        // the test.
        HeldSetLock lock;
        QCOMPARE(lock.acquire(base), SetLock::Status::Acquired);
        const Ran ran = run(dir.path(), {"--verify", base + ".dd0001"}, "en");
        QCOMPARE(ran.exitCode, int(ExitClass::Refused));
        // Compared as a whole, unlike in cases(): this line and nothing else may be on standard
        // error.
        QCOMPARE(ran.err, "Parzello: is being processed in another window: '" + base + "'\n");
        QVERIFY(ran.out.isEmpty());
    }

    // A part this user may not look at: its error, under its name.
    void partThatCannotBeLookedAt()
    {
        QTemporaryDir dir;
        const QString locked = dir.filePath("locked");
        QVERIFY(QDir().mkdir(locked));
        // Has to come before the permissions are taken away, since no file can be created in the
        // folder afterwards.
        writeParts(locked + "/q", {100});
        // Names can be listed, but not looked up: as root, only for another user.
        QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther
                                                  | (::geteuid() == 0 ? QFile::ExeOwner : QFile::Permissions())));
        // QTemporaryDir makes its folder for the owner alone. Group and others get the right to
        // pass through, or nobody would already fail here and not at the folder under test.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                      | QFile::ExeGroup | QFile::ExeOther));
        // Permissions do not hold root back, so a test run by root starts the program as nobody;
        // any other user is held back by the missing right itself.
        const Ran ran = run(dir.path(), {"--join", locked + "/q.dd0001"}, "en",
                            ::geteuid() == 0);
        // Comes before the comparisons because a failing one leaves the function at once, and
        // without these rights the temporary folder could not be emptied and removed.
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(ran.exitCode, 1);
        QCOMPARE(ran.err, "Parzello: opening file '" + locked + "/q.dd0001'\nPermission denied. (Error13)\n");
        QVERIFY(ran.out.isEmpty());
    }

    // Lines that never reached standard output fail the run; with --quiet
    // there are none.
    void fullStandardOutput_data()
    {
        // The column holds arguments added to the same split command in both rows.
        QTest::addColumn<QStringList>("more");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("finish line lost") << QStringList{} << 1;
        QTest::newRow("quiet") << QStringList{"--quiet"} << 0;
    }
    // Every write to /dev/full fails as on a full disk. A run that has something to say must
    // report this and exit with 1; a quiet run writes nothing and so does not notice.
    void fullStandardOutput()
    {
        QFETCH(QStringList, more);
        QFETCH(int, exitCode);
        if (!QFile::exists("/dev/full"))
            QSKIP("machine lacks: /dev/full");
        QTemporaryDir dir;
        writeRandomFile(dir.filePath("x"), 3000);
        const Ran ran = run(dir.path(), QStringList{"--split", dir.filePath("x"), "--size", "1K"} + more, "en",
                            false, "/dev/full");
        QCOMPARE(ran.exitCode, exitCode);
        QCOMPARE(ran.err, exitCode == 0 ? QString()
                                        : "Parzello: writing standard output\nNo space left on device. (Error28)\n");
        // Checked in both rows: the three parts are there even when the run failed, because only
        // the report was lost and not the work.
        QCOMPARE(setNames(dir.filePath("x")).size(), 3);
    }

private:
    // A copy of the program that nobody can run: the build folder may be
    // one only root can enter, as in a clone in /root.
    static QString programForNobody()
    {
        // Static, so the folder lasts until the test program ends; it must be declared before the
        // copy that is put into it.
        static QTemporaryDir folder;
        // The lambda runs on the first call only; later calls get the same path without copying
        // again.
        static const QString copy = [] {
            const QString path = folder.filePath("parzello");
            const QFile::Permissions everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                | QFile::ExeOther;
            // The folder needs the permissions as well as the file, since a temporary folder lets
            // in only its owner. There is no result to go on with when a step fails, so qFatal
            // ends the whole test program.
            if (!QFile::copy(QStringLiteral(PARZELLO_BINARY), path) || !QFile::setPermissions(folder.path(), everyone)
                || !QFile::setPermissions(path, everyone))
                qFatal("cannot copy the program for nobody to %s", qPrintable(path));
            return path;
        }();
        return copy;
    }

    // Runs the program with its own home and settings, no display, in the
    // language given; as nobody when asked. Standard output goes to outFile
    // when one is given.
    static Ran run(const QString& home, const QStringList& arguments, const QString& language, bool asNobody = false,
                   const QString& outFile = QString())
    {
        // Starts from the environment of the test itself, so that PATH and the like stay, and
        // changes only what would make the outcome depend on the machine.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Without the display variables the program has no screen to turn to. LC_MESSAGES and
        // LANGUAGE would take precedence over LANG when the language is chosen.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LC_MESSAGES", "LANGUAGE"})
            environment.remove(QString::fromLatin1(name));
        environment.insert("HOME", home);
        environment.insert("XDG_CONFIG_HOME", home + "/config");
        // Removed first, because an empty language means no LANG at all and not one with an empty
        // value.
        environment.remove("LANG");
        // de and en become full UTF-8 locale names; anything else, such as C, is passed on as it
        // is.
        if (!language.isEmpty())
            environment.insert("LANG", language == "de" ? "de_DE.UTF-8" : language == "en" ? "en_US.UTF-8" : language);
        // A set LC_ALL overrides LANG; an empty one counts as not set, so a value inherited from
        // the caller cannot decide the language.
        environment.insert("LC_ALL", "");
        QProcess process;
        process.setProcessEnvironment(environment);
        // The shell passes the arguments on, with the byte Latin1Byte stands for.
        QStringList shell{"-c",
                          "b=$(printf '\\344'); for a; do shift; [ \"${a##*/}\" = '" + Latin1Byte
                              + "' ] && a=${a%" + Latin1Byte + "}$b; set -- \"$@\" \"$a\"; done; exec \"$@\"",
                          "sh"};
        // setpriv changes user and group to 65534, drops the remaining groups of root and then
        // starts the copy. The words go in front of the program's arguments because the shell
        // executes its whole argument list as one command.
        if (asNobody)
            shell << "setpriv" << "--reuid=65534" << "--regid=65534" << "--clear-groups" << programForNobody();
        else
            shell << QStringLiteral(PARZELLO_BINARY);
        // The shell script takes each argument from the front and appends it at the back, so after
        // one full turn their order is the old one. An argument whose last path component is the
        // placeholder gets the byte instead: octal 344 is 0xE4, so a path ending in /<E4> ends in
        // that byte.
        shell << arguments;
        // With a file set, nothing of standard output reaches QProcess, and the out returned is
        // empty.
        if (!outFile.isEmpty())
            process.setStandardOutputFile(outFile);
        // The script ends with exec, which puts the program in the shell's place: the exit code
        // read below is the program's own, and kill() would hit the program and not a shell around
        // it.
        process.start("/bin/sh", shell);
        Ran ran;
        // One minute is the limit for a run that hangs. The process is killed and waited for
        // before it goes out of scope, and the exit code keeps its -1, so the case fails with the
        // text set here.
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            ran.err = "timed out";
            return ran;
        }
        // After a crash exitCode() says nothing useful, so -1 is returned instead.
        ran.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        // The program's texts are read as UTF-8, which the German rows with their umlauts and
        // quotation marks depend on.
        ran.out = QString::fromUtf8(process.readAllStandardOutput());
        ran.err = QString::fromUtf8(process.readAllStandardError());
        return ran;
    }
};

// Starts the tests without a GUI application, so the test itself needs no display either. The moc
// file is included below because the class with Q_OBJECT is defined in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TestBatch)
#include "tst_batch.moc"
