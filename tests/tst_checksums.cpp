// The set's checksum file: its format and parser (untrusted input), what
// the real sha256sum makes of it, and how split and join keep it true to
// the parts: written last, removed with an old set, checked while copying.
#include "ChecksumFile.h"
#include "Digest.h"
#include "JoinStart.h"
#include "PartSet.h"
#include "SetCheck.h"
#include "SplitJob.h"
#include "SplitStart.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
QByteArray digestOf(const QByteArray& data)
{
    Sha256 digest;
    digest.add(data.constData(), data.size());
    return digest.result();
}

QByteArray line(char fill, const QByteArray& name) { return QByteArray(64, fill) + "  " + name + '\n'; }

RunResult splitWithSums(const QString& source, qint64 partSize, RunControl& control, const CopyOptions& copy = {})
{
    SplitRequest request{source, partSize, copy};
    request.checksums = true;
    return splitFile(request, control);
}

RunResult splitWithSums(const QString& source, qint64 partSize, const CopyOptions& copy = {})
{
    RunControl control;
    return splitWithSums(source, partSize, control, copy);
}

// sha256sum run in folder with args; its exit code and output.
std::pair<int, QString> sha256sum(const QString& folder, const QStringList& args)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start("sha256sum", args);
    if (!process.waitForFinished(60000))
        return {-1, "timed out"};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())};
}

JoinStart planned(const QString& base)
{
    return planJoin(base, nullptr, QString());
}

void flipByte(const QString& path, qint64 offset)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    file.seek(offset);
    char c = 0;
    file.getChar(&c);
    file.seek(offset);
    file.putChar(char(c ^ 0x20));
}
}

class TestChecksums : public QObject {
    Q_OBJECT
private slots:
    void digests()
    {
        QCOMPARE(digestOf("abc").toHex(), QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
        const QByteArray data(3 << 20, 'q');
        BackgroundSha256 background;
        for (qsizetype at = 0; at < data.size(); at += 1000)
            background.add(data.constData() + at, qMin<qsizetype>(1000, data.size() - at));
        QCOMPARE(background.result(), digestOf(data));
    }

    // Where the build found libcrypto, the digests are its own, not QtCore's
    // hash, which is some 15 times slower.
    void libcryptoLoads()
    {
#ifdef EXPECT_LIBCRYPTO
        QCOMPARE(QByteArray(sha256Backend()), QByteArray("libcrypto"));
#else
        QCOMPARE(QByteArray(sha256Backend()), QByteArray("QCryptographicHash"));
#endif
    }

    void parse_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("badLine"); // -1: read
        QTest::addColumn<qint64>("parts");

        const QByteArray a = line('a', "f.dd0001"), b = line('b', "f.dd0002");
        QTest::newRow("two parts and the whole") << a + b + line('c', "f") << -1LL << 2LL;
        QTest::newRow("upper case, binary mark, no last newline")
            << a + QByteArray(64, 'B') + " *f.dd0002" << -1LL << 2LL;
        QTest::newRow("in any order") << b + line('c', "f") + a << -1LL << 2LL;
        QTest::newRow("empty") << QByteArray() << 0LL << 0LL;
        QTest::newRow("the whole alone") << line('c', "f") << 0LL << 0LL;
        QTest::newRow("a part left out") << a + line('c', "f.dd0003") << 0LL << 0LL;
        QTest::newRow("a part twice") << a + b + a << 3LL << 0LL;
        QTest::newRow("the whole twice") << a + line('c', "f") + line('d', "f") << 3LL << 0LL;
        QTest::newRow("another set") << a + line('b', "g.dd0002") << 2LL << 0LL;
        QTest::newRow("a path") << line('a', "../f.dd0001") << 1LL << 0LL;
        QTest::newRow("a folder before the name") << line('a', "x/f.dd0001") << 1LL << 0LL;
        QTest::newRow("part 0") << line('a', "f.dd0000") << 1LL << 0LL;
        QTest::newRow("a longer suffix") << line('a', "f.dd00001") << 1LL << 0LL;
        QTest::newRow("short digest") << QByteArray(63, 'a') + "  f.dd0001\n" << 1LL << 0LL;
        QTest::newRow("not hex") << QByteArray(64, 'g') + "  f.dd0001\n" << 1LL << 0LL;
        QTest::newRow("one blank") << QByteArray(64, 'a') + " f.dd0001\n" << 1LL << 0LL;
        // As a Windows editor or a mail program saves it: sha256sum -c reads it.
        QTest::newRow("CR LF line ends")
            << QByteArray(64, 'a') + "  f.dd0001\r\n" + QByteArray(64, 'b') + "  f.dd0002\r\n"
                   + QByteArray(64, 'c') + "  f\r\n"
            << -1LL << 2LL;
        QTest::newRow("two carriage returns") << QByteArray(64, 'a') + "  f.dd0001\r\r\n" << 1LL << 0LL;
        QTest::newRow("a carriage return in the name") << QByteArray(64, 'a') + "  f.dd\r0001\n" << 1LL << 0LL;
        QTest::newRow("an empty line") << a + "\n" + b << 2LL << 0LL;
        QTest::newRow("a line too long") << a + QByteArray(64, 'a') + "  " + QByteArray(5000, 'f') + "\n" << 2LL << 0LL;
        QTest::newRow("a bad escape") << "\\" + line('a', "f.dd\\x001") << 1LL << 0LL;
        QByteArray many;
        for (int i = 0; i < 10001; ++i)
            many += a;
        QTest::newRow("too many lines") << many << 2LL << 0LL;
    }
    void parse()
    {
        QFETCH(QByteArray, text);
        QFETCH(qint64, badLine);
        QFETCH(qint64, parts);
        const ChecksumParse parse = parseChecksumFile(text, "f");
        QCOMPARE(parse.ok, badLine < 0);
        if (badLine >= 0)
            QCOMPARE(parse.badLine, badLine);
        QCOMPARE(parse.list.count(), parts);
    }

    // Names with a backslash or a newline are escaped as sha256sum escapes
    // them, and read back; the real sha256sum checks the parts and, after a
    // join by cat, the whole file.
    void realSha256sum_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "data.bin";
        QTest::newRow("blank, star, bracket, markup") << "a *?[<b><img src=x>.bin";
        QTest::newRow("backslash") << "a\\b.bin";
        QTest::newRow("newline") << "two\nlines";
    }
    void realSha256sum()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString source = dir.filePath(name);
        writeRandomFile(source, 2500, 3);
        QCOMPARE(splitWithSums(source, 1000).outcome, RunResult::Finished);
        const QString sums = checksumFileName(name);
        const QByteArray text = readFile(dir.filePath(sums));
        const ChecksumParse parse = parseChecksumFile(text, name);
        QVERIFY(parse.ok);
        QCOMPARE(parse.list.count(), 3);
        QCOMPARE(parse.list.whole, digestOf(readFile(source)));
        QCOMPARE(text.count('\n'), 4);

        auto [code, said] = sha256sum(dir.path(), {"-c", "--strict", sums});
        QVERIFY2(code == 0, qPrintable(said));
        QCOMPARE(said.count(": OK"), 4);
        // Elsewhere, without this program: the parts and the list, then cat.
        QTemporaryDir other;
        for (int n = 1; n <= 3; ++n)
            QVERIFY(QFile::copy(partFileName(source, n), other.filePath(partFileName(name, n))));
        QVERIFY(QFile::copy(dir.filePath(sums), other.filePath(sums)));
        std::tie(code, said) = sha256sum(other.path(), {"-c", "--ignore-missing", sums});
        QVERIFY2(code == 0 && said.count(": OK") == 3, qPrintable(said));
        QProcess cat;
        cat.setWorkingDirectory(other.path());
        cat.start("/bin/sh", {"-c", "cat \"$1\".dd* > \"$1\"", "sh", name});
        QVERIFY(cat.waitForFinished() && cat.exitCode() == 0);
        std::tie(code, said) = sha256sum(other.path(), {"-c", sums});
        QVERIFY2(code == 0 && said.count(": OK") == 4, qPrintable(said));
    }

    // Holes are hashed as the zeros they read as, on the read/write path.
    void sparseSource()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("s");
        writeHoledFile(source, 5 << 20, {{1 << 20, 4096}, {(4 << 20) + 7, 100}});
        QCOMPARE(splitWithSums(source, 2 << 20).outcome, RunResult::Finished);
        const auto [code, said] = sha256sum(dir.path(), {"-c", "s.parts.sha256"});
        QVERIFY2(code == 0, qPrintable(said));
    }

    // An old set's checksum file goes with it, whether the new split
    // writes one or not; a file of the user's under that name stays.
    void staleChecksumFile()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("f");
        writeRandomFile(source, 3000, 1);
        QCOMPARE(splitWithSums(source, 1000).outcome, RunResult::Finished);
        writeRandomFile(source, 2000, 2);
        QCOMPARE(runSplit(source, 1500).outcome, RunResult::Finished);
        QCOMPARE(folderEntries(dir.path()), (QStringList{"f", "f.dd0001", "f.dd0002"}));
        QCOMPARE(splitWithSums(source, 1000).outcome, RunResult::Finished);
        QCOMPARE(sha256sum(dir.path(), {"-c", "f.parts.sha256"}).first, 0);
        // An older list of another size of the same name, its parts gone.
        writeRandomFile(source, 4000, 4);
        for (const QString& part : setNames(source))
            QFile::remove(dir.filePath(part));
        QCOMPARE(splitWithSums(source, 1000).outcome, RunResult::Finished);
        QCOMPARE(sha256sum(dir.path(), {"-c", "f.parts.sha256"}).first, 0);

        QFile::remove(dir.filePath("f.parts.sha256"));
        writeRandomFile(dir.filePath("f.parts.sha256"), 50, 9);
        const QByteArray mine = readFile(dir.filePath("f.parts.sha256"));
        QCOMPARE(runSplit(source, 2000).outcome, RunResult::Finished);
        QCOMPARE(readFile(dir.filePath("f.parts.sha256")), mine);
        const RunResult refused = splitWithSums(source, 1000);
        QCOMPARE(refused.failure, RunResult::ChecksumInTheWay);
        QCOMPARE(readFile(dir.filePath("f.parts.sha256")), mine);
        QCOMPARE(setNames(source), (QStringList{"f.dd0001", "f.dd0002"}));
    }

    // The old list rewritten in place while the split copies (the user
    // listing the parts anew) is no longer the old set's: it stays.
    void oldListRewrittenMeanwhile_data()
    {
        QTest::addColumn<bool>("checksums");
        QTest::newRow("split with checksums") << true;
        QTest::newRow("split without") << false;
    }
    void oldListRewrittenMeanwhile()
    {
        QFETCH(bool, checksums);
        QTemporaryDir dir;
        const QString source = dir.filePath("f");
        writeRandomFile(source, 3000, 1);
        QCOMPARE(splitWithSums(source, 1000).outcome, RunResult::Finished);
        const QString list = dir.filePath("f.parts.sha256");
        QByteArray mine = readFile(list);
        mine.replace(0, 4, "0000");
        RunControl control;
        control.between = [&](RunStep step) {
            if (step != RunStep::BeforeNaming)
                return;
            QFile file(list);
            QVERIFY(file.open(QIODevice::ReadWrite));
            file.write(mine);
        };
        SplitRequest request{source, 1000, {}};
        request.checksums = checksums;
        const RunResult run = splitFile(request, control);
        QCOMPARE(run.failure, checksums ? RunResult::ChecksumInTheWay : RunResult::None);
        QCOMPARE(readFile(list), mine);
        QCOMPARE(setNames(source).size(), 3);
    }

    // A split stopped in the middle, or killed before its parts are named,
    // leaves no checksum file that disagrees with the parts named.
    void stoppedSplit()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("f");
        writeRandomFile(source, 3000, 1);
        QCOMPARE(splitWithSums(source, 1000).outcome, RunResult::Finished);
        const QByteArray old = readFile(dir.filePath("f.parts.sha256"));
        writeRandomFile(source, 6000, 2);
        RunControl control;
        control.percentChanged = [&](int percent) {
            if (percent >= 50)
                control.stopRequested = true;
        };
        QCOMPARE(splitWithSums(source, 1000, control, slowCopy(64)).outcome, RunResult::Stopped);
        QCOMPARE(readFile(dir.filePath("f.parts.sha256")), old);
        // The source has changed since; the parts still match their list.
        RunControl fresh;
        QVERIFY(checkSet(source, fresh).allGood());
        QCOMPARE(folderEntries(dir.path()), (QStringList{"f", "f.dd0001", "f.dd0002", "f.dd0003", "f.parts.sha256"}));

        // Killed with every part written and none named: the old set and its
        // list, or nothing, and the next run clears what the killed one left.
        const pid_t child = startChild([&] {
            RunControl killed;
            killed.between = [](RunStep step) {
                if (step == RunStep::BeforeNaming)
                    ::_exit(9);
            };
            splitWithSums(source, 1000, killed);
            return true;
        });
        QCOMPARE(waitChild(child), 9);
        RunControl checking;
        QVERIFY(checkSet(source, checking).allGood());
        QCOMPARE(setNames(source).size(), 3);
        QCOMPARE(splitWithSums(source, 1000).outcome, RunResult::Finished);
        QCOMPARE(folderEntries(dir.path()).size(), 8); // f, 6 parts, the list: no temporary
        QCOMPARE(sha256sum(dir.path(), {"-c", "f.parts.sha256"}).first, 0);
    }

    // Something put under the list's name while the parts are named is left
    // alone: the run fails naming it, the new parts stay, and no temporary.
    void listNameTakenAtTheEnd()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("f");
        writeRandomFile(source, 3000, 1);
        RunControl control;
        control.between = [&](RunStep step) {
            if (step == RunStep::BeforeNaming)
                QDir(dir.path()).mkdir("f.parts.sha256");
        };
        const RunResult run = splitWithSums(source, 1000, control);
        QCOMPARE(run.failure, RunResult::ChecksumInTheWay);
        QCOMPARE(run.parts, 3);
        QCOMPARE(folderEntries(dir.path()), (QStringList{"f", "f.dd0001", "f.dd0002", "f.dd0003", "f.parts.sha256"}));
        QVERIFY(QFileInfo(dir.filePath("f.parts.sha256")).isDir());
    }

    // A part that differs from its listed digest fails the join naming it:
    // the file under the result's name stays as it was, no temporary is
    // left. So does a whole file that differs, before it takes the name.
    void damagedJoin_data()
    {
        QTest::addColumn<bool>("wholeOnly");
        QTest::addColumn<bool>("readWrite");
        QTest::newRow("part 2, kernel copy") << false << false;
        QTest::newRow("part 2, read/write") << false << true;
        QTest::newRow("the whole") << true << false;
    }
    void damagedJoin()
    {
        QFETCH(bool, wholeOnly);
        QFETCH(bool, readWrite);
        QTemporaryDir dir;
        const QString base = dir.filePath("f");
        writeRandomFile(base, 3000, 1);
        QCOMPARE(splitWithSums(base, 1000).outcome, RunResult::Finished);
        writeRandomFile(base, 7, 2);
        const QByteArray before = readFile(base);
        if (wholeOnly) {
            QByteArray text = readFile(dir.filePath("f.parts.sha256"));
            text.replace(text.lastIndexOf('\n', text.size() - 2) + 1, 1, text.at(text.lastIndexOf('\n', text.size() - 2) + 1) == '0' ? "1" : "0");
            QFile file(dir.filePath("f.parts.sha256"));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text);
        } else {
            flipByte(partFileName(base, 2), 999);
        }
        JoinStart plan = planned(base);
        QCOMPARE(plan.kind, JoinStart::AskBeforeReplacing);
        if (readWrite)
            plan.request.copy = readWriteCopy();
        RunControl control;
        const RunResult run = joinParts(plan.request, control);
        QCOMPARE(run.failure, RunResult::Damaged);
        QCOMPARE(run.fileName, wholeOnly ? base : partFileName(base, 2));
        QCOMPARE(readFile(base), before);
        QCOMPARE(folderEntries(dir.path()), (QStringList{"f", "f.dd0001", "f.dd0002", "f.dd0003", "f.parts.sha256"}));

        SetCheck check = checkSet(base, control);
        QCOMPARE(check.allGood(), wholeOnly);
        QCOMPARE(check.count(SetCheck::Damaged), wholeOnly ? 0 : 1);
    }

    // With the list, a set whose last part is gone shows a gap and is not
    // joined; without the list it looks whole.
    void lastPartGone()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath("f");
        writeRandomFile(base, 3000, 1);
        QCOMPARE(splitWithSums(base, 1000).outcome, RunResult::Finished);
        QFile::remove(base);
        QFile::remove(partFileName(base, 3));
        JoinStart plan = planned(base);
        QCOMPARE(plan.kind, JoinStart::Refused);
        QCOMPARE(plan.refusal.failure, RunResult::OpenPart);
        QCOMPARE(plan.findings.firstMissing, 3);
        QVERIFY(plan.findings.hasGap());
        QCOMPARE(planJoin(base, nullptr, QString(), {}, nullptr, false, false).kind, JoinStart::Run);
        RunControl control;
        const SetCheck check = checkSet(base, control);
        QCOMPARE(check.count(SetCheck::Missing), 1);
        QCOMPARE(check.parts.value(2), SetCheck::Missing);
    }

    // The list gets the parts' mode, never more than the source allows.
    // The list takes a block of its own: a folder with room for the parts
    // alone refuses the split before it starts, not once the parts are written.
    void spaceForTheList_data()
    {
        QTest::addColumn<bool>("checksums");
        QTest::addColumn<qint64>("freeBytes");
        QTest::addColumn<bool>("refused");
        QTest::newRow("parts alone, room for them") << false << 3 * 4096LL << false;
        QTest::newRow("with the list, room for the parts only") << true << 3 * 4096LL << true;
        QTest::newRow("with the list, room for both") << true << 4 * 4096LL << false;
    }
    void spaceForTheList()
    {
        QFETCH(bool, checksums);
        QFETCH(qint64, freeBytes);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        const QString source = dir.filePath("f");
        writeRandomFile(source, 3 * 4096, 1);
        Folder folder;
        QVERIFY(folder.open(dir.path()));
        const FakeVolumes volumes(VolumeInfo::Kind::Ordinary, freeBytes);
        const SplitFolderPlan plan =
            planSplitFolder(folder, "f", source, statusOf(source, true), 4096, {}, volumes, checksums);
        QCOMPARE(plan.refusal.failure == RunResult::NoSpace, refused);
        if (refused)
            QCOMPARE(plan.refusal.needed, 4 * 4096LL);
    }

    void modeOfTheList()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("f");
        writeRandomFile(source, 3000, 1);
        QVERIFY(QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(splitWithSums(source, 1000).outcome, RunResult::Finished);
        QCOMPARE(modeOf(dir.filePath("f.parts.sha256")), modeOf(partFileName(source, 1)));
        QCOMPARE(modeOf(dir.filePath("f.parts.sha256")) & 0077, 0u);
    }
};

QTEST_GUILESS_MAIN(TestChecksums)
#include "tst_checksums.moc"
