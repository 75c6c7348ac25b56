/*
 * Checks what the planning functions decide when Start is pressed and how results and questions
 * are worded, as table-driven Qt tests. A function ending in _data fills the rows, and Qt Test
 * then runs the function of the same name once per row, which fetches the columns by name and
 * type. The plan tests build real files in a QTemporaryDir, hand over what the page showed
 * earlier, and compare the plan's kind, refusal and request; they start no split or join. The
 * notice tests fill RunResult values by hand and compare the wording, mostly flattened to one
 * string by describe(). Expected texts are exact, so a changed word, separator or digit grouping
 * fails a row.
 */
#include "ExitClass.h"
// The rules behind the pages' Start buttons and the window's messages,
// without a widget: what Start comes to for what a page shows, and how a
// run's result reads.
#include "ErrorText.h"
#include "JoinStart.h"
#include "PartSet.h"
#include "RunReport.h"
#include "SplitStart.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QDateTime>
#include <QTest>

#include <cerrno>
#include <unistd.h>

// Registers the type with Qt's meta-type system, as some data functions pass whole RunResult
// values through addColumn and QFETCH. The macro specialises a template, so it has to stand at
// global scope, outside the anonymous namespace below.
Q_DECLARE_METATYPE(RunResult)
Q_DECLARE_METATYPE(Notice)

namespace {
// Writes the parts of base with the given sizes, numbered from 1. A negative size leaves its
// number out, which is how a gap is made: {100, -1, 50} writes parts 1 and 3. A size of 0 does
// write a part, an empty one.
void writeSet(const QString& base, const QList<qint64>& sizes)
{
    for (qsizetype n = 0; n < sizes.size(); ++n)
        if (sizes[n] >= 0)
            writeRandomFile(partFileName(base, n + 1), sizes[n], quint32(n + 1));
}

// Shortens RunResult::failed for the rows by giving the name and the error defaults. Rows that
// need more, such as needed and available for a lack of space, set it on the returned value.
RunResult failed(RunResult::Failure failure, const QString& name = QStringLiteral("/d/a.bin"), int error = 0)
{
    return RunResult::failed(failure, name, error);
}

// Flattens a notice to "text | caption | icon | informative", with " | yes/no" added for a
// question, so that one comparison covers them all. An empty field keeps its separators, which is
// why expected strings contain "|  |" or end in "| ". The path and the default button are left
// out; tests that care compare them separately.
QString describe(const Notice& n)
{
    // Indexed by the number of the Notice::Icon value, so the order must be that of the enum. An
    // enumerator put in between would give wrong names, and one added at the end would read past
    // the array.
    static const char* icons[] = {"Error", "Warning", "Information"};
    // All five strings go into a single arg() call, which fills them in together. With chained
    // calls, a "%1" inside a notice's text or a file name would be taken for a place to fill.
    return QStringLiteral("%1 | %2 | %3 | %4%5")
        .arg(n.text, n.caption, QLatin1String(icons[int(n.icon)]), n.informative,
             n.buttons == Notice::Buttons::YesNo ? QStringLiteral(" | yes/no") : QString());
}
}

// Private slots are what Qt Test looks for through the meta-object, so a new test has to be
// declared under that heading. Apart from the default locale set in initTestCase, the slots share
// no state: each builds the files and values it needs.
class TestPageRules : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the other slots and fixes the default locale, whatever the machine's is.
    // German rows still expect "2.500 Bytes", so they fail if a notice takes its number format
    // from the default locale instead of its Language argument.
    void initTestCase() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }

    // Tests both ends of the range: at least one part, and at most 9999, the highest number that
    // the four digits of a suffix like .dd0001 can hold. The row with 5 bytes and 0 parts shows
    // that a total above zero does not make up for a missing part count.
    void splitStartAllowed_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("parts");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("nothing measured") << qint64(0) << qint64(0) << false;
        QTest::newRow("one byte, one part") << qint64(1) << qint64(1) << true;
        QTest::newRow("9999 parts") << qint64(9999) << qint64(9999) << true;
        QTest::newRow("10000 parts") << qint64(10000) << qint64(10000) << false;
        QTest::newRow("no part") << qint64(5) << qint64(0) << false;
    }
    void splitStartAllowed()
    {
        QFETCH(qint64, total);
        QFETCH(qint64, parts);
        QFETCH(bool, allowed);
        // The leading :: is needed here and in the other tests named like the function they check.
        // Without it the name is looked up in the class first and finds the test slot, which takes
        // no arguments.
        QCOMPARE(::splitStartAllowed(total, parts), allowed);
    }

    // The page shows a.bin (1000 bytes, parts of 300) unless "shown" says
    // otherwise; the field may name another file. The folder holds link.bin,
    // whose part 2 is a hard link of it, a folder, a pipe and out/ (empty).
    // target: "" beside the source, else a name in the folder.
    void planSplit_data()
    {
        QTest::addColumn<QString>("field");    // in the folder; "" for a.bin
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("shown");       // a.bin was measured and is shown
        QTest::addColumn<qint64>("sizeNow");   // a.bin's size at Start
        QTest::addColumn<QString>("sizeField");
        // Index of the unit that sizeField is counted in. The rows show 0 as bytes and 1 as 1024
        // bytes: "1" with unit 1 has to give a part size of 1024.
        QTest::addColumn<int>("unit");
        // Enum values travel through the table as int, so that their types need no registration of
        // their own; the test casts the plan's values the same way before comparing.
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("measured");  // -1: not measured again
        QTest::addColumn<qint64>("partSize");  // of the request
        QTest::addColumn<int>("failure");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("named");    // the refusal's file, in the folder; "" for the field's
        const int run = SplitStart::Run, refused = SplitStart::Refused;
        const int none = RunResult::None;
        QTest::newRow("as shown") << "" << "" << true << qint64(1000) << "300" << 0 << run << qint64(-1) << qint64(300)
                                  << none << 0 << "";
        QTest::newRow("into another folder") << "" << "out" << true << qint64(1000) << "300" << 0 << run << qint64(-1)
                                             << qint64(300) << none << 0 << "";
        // Start comes before the page has measured the typed name, so the plan measures it itself
        // and reports the 1000 bytes it found along with the request.
        QTest::newRow("typed, never left") << "" << "" << false << qint64(1000) << "1" << 1 << run << qint64(1000)
                                           << qint64(1024) << none << 0 << "";
        // 10000 bytes in parts of one byte would make 10000 parts, one more than allowed. The
        // measured size is reported although the plan refuses.
        QTest::newRow("typed, too many parts") << "" << "" << false << qint64(10000) << "1" << 0 << refused
                                               << qint64(10000) << qint64(0) << int(RunResult::TooManyParts) << 0 << "";
        // An empty file gives NotAllowed with no failure set, not a refusal. It is the case of a
        // total of 0 in splitStartAllowed_data.
        QTest::newRow("typed, empty file") << "" << "" << false << qint64(0) << "1" << 0 << int(SplitStart::NotAllowed)
                                           << qint64(0) << qint64(0) << none << 0 << "";
        // The page still says 1000 bytes while the file has 1200. The plan reports the new size
        // and holds back, even though the name in the field is unchanged.
        QTest::newRow("shown file grew") << "" << "" << true << qint64(1200) << "300" << 0
                                         << int(SplitStart::ChangedSinceShown) << qint64(1200) << qint64(0) << none << 0
                                         << "";
        // Shrinking counts as a change too, even to 10 bytes, which would fit into a single part
        // of 300.
        QTest::newRow("shown file shrank") << "" << "" << true << qint64(10) << "300" << 0
                                           << int(SplitStart::ChangedSinceShown) << qint64(10) << qint64(0) << none << 0
                                           << "";
        // The page claims 1000 bytes for a name that has no file. That has to come out as a
        // failure to open, with no new size, and not as ChangedSinceShown.
        QTest::newRow("missing") << "none.bin" << "" << true << qint64(1000) << "300" << 0 << refused << qint64(-1)
                                 << qint64(0) << int(RunResult::OpenSource) << ENOENT << "";
        QTest::newRow("a folder") << "folder" << "" << true << qint64(1000) << "300" << 0 << refused << qint64(-1)
                                  << qint64(0) << int(RunResult::OpenSource) << EISDIR << "";
        // A folder and a pipe are both unfit as a source but are reported differently: the folder
        // as OpenSource with EISDIR, the pipe as NotRegular with error 0, since no system call
        // failed with a number to show.
        QTest::newRow("a named pipe") << "fifo" << "" << true << qint64(1000) << "300" << 0 << refused << qint64(-1)
                                      << qint64(0) << int(RunResult::NotRegular) << 0 << "";
        // The source here is 600 bytes long, the size of part 2 that it shares. In parts of 300 it
        // would need two parts, and the second would have the name link.bin.dd0002, which is the
        // source itself. The refusal names that part and not the source.
        QTest::newRow("another name of its own old part")
            << "link.bin" << "" << false << qint64(1000) << "300" << 0 << refused << qint64(600) << qint64(0)
            << int(RunResult::OwnPart) << 0 << "link.bin.dd0002";
        // The old part beside the source is no concern of a split elsewhere.
        QTest::newRow("its own old part beside it, target elsewhere")
            << "link.bin" << "out" << false << qint64(1000) << "300" << 0 << run << qint64(600) << qint64(300) << none
            << 0 << "";
        QTest::newRow("a missing target") << "" << "nowhere" << true << qint64(1000) << "300" << 0 << refused
                                          << qint64(-1) << qint64(0) << int(RunResult::TargetFolder) << ENOENT
                                          << "nowhere";
        // The target is an existing file, in fact the source, so it fails as a folder with
        // ENOTDIR. As with a missing target, the refusal names the target and not the file in the
        // field.
        QTest::newRow("a file as target") << "" << "a.bin" << true << qint64(1000) << "300" << 0 << refused
                                          << qint64(-1) << qint64(0) << int(RunResult::TargetFolder) << ENOTDIR
                                          << "a.bin";
    }
    // Builds the folder, describes the page as the row wants it, and checks the plan. Kind,
    // measured size and refusal are compared for every row; the request only for Run, and the exit
    // class for Run and Refused.
    void planSplit()
    {
        QFETCH(QString, field);
        QFETCH(QString, target);
        QFETCH(bool, shown);
        QFETCH(qint64, sizeNow);
        QFETCH(QString, sizeField);
        QFETCH(int, unit);
        QFETCH(int, kind);
        QFETCH(qint64, measured);
        QFETCH(qint64, partSize);
        QFETCH(int, failure);
        QFETCH(int, error);
        QFETCH(QString, named);
        if (ranInChild()) // a named pipe opened the wrong way would wait forever
            return;
        QTemporaryDir dir;
        const QString source = dir.filePath("a.bin");
        // Gives a.bin the size it has at Start, while the page below goes on claiming 1000 bytes.
        // The difference between the two is what makes the rows of a grown and a shrunk file.
        writeRandomFile(source, sizeNow);
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        QVERIFY(QDir(dir.path()).mkdir("out"));
        QVERIFY(makeFifo(dir.filePath("fifo")));
        writeSet(dir.filePath("link.bin"), {400, 600});
        // A hard link gives both names the same inode, so comparing paths would not reveal that
        // source and part are one file. The set has to be written first, since link() needs an
        // existing file, and writeSet creates no link.bin that would be in the way.
        QCOMPARE(::link(QFile::encodeName(dir.filePath("link.bin.dd0002")).constData(),
                        QFile::encodeName(dir.filePath("link.bin")).constData()),
                 0);
        const QString name = field.isEmpty() ? source : dir.filePath(field);

        // With shown set, the page claims to have measured this very name at 1000 bytes in parts
        // of 300, whether or not that is still true. Otherwise it has no shown name and zero for
        // both sizes, as for a name that was typed and not yet measured.
        const SplitShown page{name, shown ? name : QString(), shown ? 1000 : 0, shown ? 300 : 0, sizeField, unit};
        const SplitStart plan = ::planSplit(page, target.isEmpty() ? QString() : dir.filePath(target));
        QCOMPARE(int(plan.kind), kind);
        // measuredSize is optional. The -1 keeps "not measured again" apart from a measured size
        // of 0, which the row with the empty file expects.
        QCOMPARE(plan.measuredSize.value_or(-1), measured);
        QCOMPARE(int(plan.refusal.failure), failure);
        QCOMPARE(plan.refusal.error, error);
        if (failure != RunResult::None)
            QCOMPARE(plan.refusal.fileName, named.isEmpty() ? name : dir.filePath(named));
        if (kind == SplitStart::Run) {
            QCOMPARE(plan.request.source, name);
            QCOMPARE(plan.request.maxPartSize, partSize);
            // The request carries the target folder already open. This holds for a split beside
            // the source as well, where no folder was given.
            QVERIFY(plan.request.target && plan.request.target->isOpen());
            const QString folder = target.isEmpty() ? dir.path() : dir.filePath(target);
            // The destination is the target folder plus the bare file name of the source: link.bin
            // split into out gives out/link.bin, to which the part suffixes are added.
            QCOMPARE(plan.destinationBase, QDir(folder).filePath(QFileInfo(name).fileName()));
            // A plan that may run has an untouched refusal, and that counts as Done.
            QCOMPARE(exitClassOf(plan.refusal), ExitClass::Done);
        } else if (kind == SplitStart::Refused) {
            // A source that cannot be opened or is not a regular file counts as Failed. The other
            // refusals in the table, which are too many parts, the source's own part and an
            // unusable target, count as Refused.
            QCOMPARE(exitClassOf(plan.refusal),
                     failure == RunResult::OpenSource || failure == RunResult::NotRegular ? ExitClass::Failed
                                                                                          : ExitClass::Refused);
        }
    }

    // The page shows a.bin's set of three parts (100, 100, 50) unless a row
    // says otherwise; "change" is what happens before Start. target: "" to
    // join beside the parts, else a folder in the parts' folder ("out"
    // exists, "nowhere" does not).
    void planJoin_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("failure");
        QTest::addColumn<int>("error");
        // The number of parts in the plan's own survey at Start, which may differ from what the
        // page showed.
        QTest::addColumn<qint64>("countNow");
        QTest::addColumn<int>("exit");
        const int none = RunResult::None, done = int(ExitClass::Done), refusedExit = int(ExitClass::Refused);
        QTest::newRow("as shown") << "" << "" << int(JoinStart::Run) << none << 0 << qint64(3) << done;
        QTest::newRow("a file has the result's name")
            << "result" << "" << int(JoinStart::AskBeforeReplacing) << none << 0 << qint64(3) << done;
        QTest::newRow("a part added") << "add" << "" << int(JoinStart::ChangedSinceShown) << none << 0 << qint64(4)
                                      << done;
        // The count stays at 3 and part 2 grows from 100 to 101 bytes, so the change shows only in
        // the sizes. Comparing counts alone would miss it.
        QTest::newRow("a part grew") << "grow" << "" << int(JoinStart::ChangedSinceShown) << none << 0 << qint64(3)
                                     << done;
        // The three parts are on the disk, but the page's survey is empty. The answer follows the
        // page, and the plan reports a count of 0.
        QTest::newRow("nothing shown") << "unshown" << "" << int(JoinStart::NothingToJoin) << none << 0 << qint64(0)
                                       << done;
        QTest::newRow("the result is a folder") << "folder" << "" << int(JoinStart::Refused)
                                                << int(RunResult::CreateResult) << EISDIR << qint64(3) << refusedExit;
        // Parts 1 and 3 exist, so the count is 2. The page's survey has the same gap, so nothing
        // has changed since it was shown, and the plan has to refuse for the missing part itself.
        QTest::newRow("a gap, shown as such") << "gap" << "" << int(JoinStart::Refused) << int(RunResult::OpenPart)
                                              << ENOENT << qint64(2) << refusedExit;
        // Three parts exist but hold 0 bytes together. That is a failure of its own, EmptySet,
        // distinct from finding no parts.
        QTest::newRow("parts with no data") << "empty" << "" << int(JoinStart::Refused) << int(RunResult::EmptySet)
                                            << 0 << qint64(3) << refusedExit;
        // What has the result's name beside the parts is no concern of a
        // join into another folder.
        QTest::newRow("a folder beside, into out") << "folder" << "out" << int(JoinStart::Run) << none << 0
                                                   << qint64(3) << done;
        QTest::newRow("a link to a part beside, into out") << "link to part 1" << "out" << int(JoinStart::Run) << none
                                                           << 0 << qint64(3) << done;
        QTest::newRow("a link to a part as the result") << "link to part 1" << "" << int(JoinStart::Refused)
                                                        << int(RunResult::OwnPart) << 0 << qint64(3) << refusedExit;
        // The link lies in the target folder this time, so the plan has to look at the result's
        // name there and recognise part 1 behind it.
        QTest::newRow("in out, a link to a part") << "out link to part 1" << "out" << int(JoinStart::Refused)
                                                  << int(RunResult::OwnPart) << 0 << qint64(3) << refusedExit;
        // The error is EINVAL here, while a pipe among the parts has 0. The exit class depends on
        // it: exitClassOfARun_data expects Refused for the first and Failed for the second.
        QTest::newRow("in out, a link to /dev/null") << "out link to null" << "out" << int(JoinStart::Refused)
                                                     << int(RunResult::NotRegular) << EINVAL << qint64(3) << refusedExit;
        // The link's target does not exist, so a check that follows links would find the name
        // free. The link itself still occupies the name, and replacing it needs the same question
        // as replacing a file.
        QTest::newRow("a link to nothing as the result") << "link to nothing" << "" << int(JoinStart::AskBeforeReplacing)
                                                         << none << 0 << qint64(3) << done;
        QTest::newRow("a missing target") << "" << "nowhere" << int(JoinStart::Refused)
                                          << int(RunResult::TargetFolder) << ENOENT << qint64(3) << refusedExit;
    }
    // Plays the time between showing a set and pressing Start: write the set, survey it as the
    // page would, change something, then plan. The order of these steps is what the test rests on.
    void planJoin()
    {
        QFETCH(QString, change);
        QFETCH(QString, target);
        QFETCH(int, kind);
        QFETCH(int, failure);
        QFETCH(int, error);
        QFETCH(qint64, countNow);
        QFETCH(int, exit);
        QTemporaryDir dir;
        const QString base = dir.filePath("a.bin");
        QVERIFY(QDir(dir.path()).mkdir("out"));
        // The gap and the empty parts are made here, before the survey, because they are meant to
        // be what the page already knew. Later changes come after it.
        writeSet(base, change == "gap"     ? QList<qint64>{100, -1, 50}
                       : change == "empty" ? QList<qint64>{0, 0, 0}
                                           : QList<qint64>{100, 100, 50});
        // This survey is the page's memory of the set. Taken after the changes below, it would
        // agree with the disk, and the rows expecting ChangedSinceShown would fail.
        SetSurvey shown = change == "unshown" ? SetSurvey{} : surveySet(base);
        if (change == "empty") // a page never shows such a set: the batch's plan
            shown.totalSize = 1;
        // At most one branch applies; "unshown", "gap" and "empty" were dealt with above and match
        // none. QFile::link takes the target first and the link's name second, and makes a
        // symbolic link even if the target is missing, as the link to nowhere/x needs.
        if (change == "result")
            writeRandomFile(base, 7);
        else if (change == "add")
            writeRandomFile(partFileName(base, 4), 10);
        else if (change == "grow")
            writeRandomFile(partFileName(base, 2), 101);
        else if (change == "folder")
            QVERIFY(QDir(dir.path()).mkdir("a.bin"));
        else if (change == "link to part 1")
            QVERIFY(QFile::link(partFileName(base, 1), base));
        else if (change == "out link to part 1")
            QVERIFY(QFile::link(partFileName(base, 1), dir.filePath("out/a.bin")));
        else if (change == "link to nothing")
            QVERIFY(QFile::link(dir.filePath("nowhere/x"), base));
        else if (change == "out link to null")
            QVERIFY(QFile::link("/dev/null", dir.filePath("out/a.bin")));

        const QString targetFolder = target.isEmpty() ? QString() : dir.filePath(target);
        // A null pointer means that no page has shown the set, so there is no earlier state to
        // compare with. The row with empty parts takes this way and must still be refused.
        const JoinStart plan = change == "empty" ? ::planJoin(base, nullptr, targetFolder)
                                                 : ::planJoin(base, &shown, targetFolder);
        QCOMPARE(int(plan.kind), kind);
        QCOMPARE(int(plan.refusal.failure), failure);
        QCOMPARE(plan.refusal.error, error);
        // now is the plan's fresh survey and not the one passed in: after adding a part it has 4
        // while shown still has 3.
        QCOMPARE(plan.now.count, countNow);
        QCOMPARE(int(exitClassOf(plan.refusal)), exit);
        // A plan that asks first carries a complete request as well, so that a Yes can start it
        // without planning again.
        if (kind == JoinStart::Run || kind == JoinStart::AskBeforeReplacing) {
            // The request's result is the name beside the parts even when the join goes into out.
            // Where the file will really be is told by destination, here out/a.bin.
            QCOMPARE(plan.request.result, base);
            QCOMPARE(plan.request.partSizes, QList<qint64>({100, 100, 50}));
            QCOMPARE(plan.destination, target.isEmpty() ? base : dir.filePath(target + "/a.bin"));
        }
        // The batch plans without a page's survey: the same answers.
        if (change.isEmpty() || change.startsWith("out") || change == "folder" || change == "gap") {
            // Rows such as "add", "grow" and "unshown" are left out of this second check, because
            // their answers come from the page's survey, which this call does not get.
            const JoinStart batch = ::planJoin(base, nullptr, targetFolder);
            QCOMPARE(int(batch.kind), kind);
            QCOMPARE(int(batch.refusal.failure), failure);
        }
    }

    // A set of the source's name in the target is never replaced without a
    // question: the plan names the folder, counts the old set's entries and
    // bytes, takes its newest time, and says whether it stays until the new
    // one is complete. Enter answers No.
    void replaceSetQuestion_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<qint64>("freeBytes"); // -1: the file system does not say
        // WHEN marks the place of the modification time. The test fills it in at run time, since
        // the short format depends on the locale data and the time zone.
        QTest::addColumn<QString>("informative");
        // With an unknown amount of free space the plan assumes room for both sets, so the text
        // promises that the old parts stay. 80,000 / 1024 is 78.125, shown as 78.13 KiB.
        QTest::newRow("room for both, English")
            << int(Language::English) << qint64(-1)
            << "2 parts in this folder, 80,000 bytes (78.13 KiB) in all, last modified WHEN\n"
               "The old parts stay until the new ones are completely written.";
        // 3000 new bytes in blocks of 4096 need 12288; only the old parts' blocks make room.
        QTest::newRow("no room for both, German")
            << int(Language::German) << qint64(5000)
            << "2 Teile in diesem Ordner, zusammen 80.000 Bytes (78,13 KiB), zuletzt geändert WHEN\n"
               "Achtung: Für beide Sätze ist kein Platz. Die alten Teile werden gelöscht, bevor die neuen geschrieben "
               "werden – endet das Schneiden vorzeitig, gibt es weder alte noch neue Teile.";
    }
    // Covers two steps: planSplit gathers the facts about the old set into plan.question, and
    // replaceSetQuestion turns them into words. Both are compared, so a failure shows which of the
    // two went wrong.
    void replaceSetQuestion()
    {
        QFETCH(int, language);
        QFETCH(qint64, freeBytes);
        QFETCH(QString, informative);
        const QLocale locale(language == int(Language::German) ? "de_DE" : "en_US");
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("out"));
        const QString source = dir.filePath("a.bin");
        writeRandomFile(source, 3000);
        const QString old = dir.filePath("out/a.bin");
        writeSet(old, {40000, 40000}); // removing them frees blocks on any file system
        const QDateTime newest = QDateTime::fromSecsSinceEpoch(1700000000);
        // Part 2 gets the newest time and part 1 one three days older, so that taking the time of
        // the first part would fail. setFileTime needs an open file, and ReadWrite opens it
        // without emptying it, which WriteOnly would do, losing the 40000 bytes counted below.
        QFile part2(partFileName(old, 2));
        QVERIFY(part2.open(QIODevice::ReadWrite) && part2.setFileTime(newest, QFileDevice::FileModificationTime));
        part2.close();
        QFile part1(partFileName(old, 1));
        QVERIFY(part1.open(QIODevice::ReadWrite)
                && part1.setFileTime(newest.addDays(-3), QFileDevice::FileModificationTime));
        part1.close();

        const SplitShown page{source, source, 3000, 1000, "1000", 0};
        // The free space is passed in and not asked of the disk, so the row gives the same answer
        // on any machine. 5000 bytes are less than the 12288 needed, and the rest has to come from
        // the blocks of the two old parts.
        const auto volumes = fakeVolumes(freeBytes < 0 ? VolumeInfo::Kind::Unknown : VolumeInfo::Kind::Ordinary,
                                         freeBytes);
        const SplitStart plan = ::planSplit(page, dir.filePath("out"), {}, volumes);
        QCOMPARE(plan.kind, SplitStart::AskBeforeReplacing);
        QCOMPARE(plan.request.maxPartSize, 1000); // Yes starts what was planned
        QCOMPARE(plan.question.folder, QDir::toNativeSeparators(dir.filePath("out")));
        QCOMPARE(plan.question.parts, 2);
        QCOMPARE(plan.question.totalSize, 80000);
        // The old set is kept when the free space is unknown, and given up first when only 5000
        // bytes are free.
        QCOMPARE(plan.question.keptUntilComplete, freeBytes < 0);

        const Notice asked = ::replaceSetQuestion(plan.question, Language(language));
        QCOMPARE(asked.buttons, Notice::Buttons::YesNo);
        QCOMPARE(asked.defaultButton, Notice::DefaultButton::No);
        QCOMPARE(asked.icon, Notice::Icon::Warning);
        QCOMPARE(asked.path, plan.question.folder);
        QCOMPARE(asked.informative, QString(informative).replace("WHEN", locale.toString(newest, QLocale::ShortFormat)));
        QCOMPARE(asked.text, language == int(Language::German) ? "Die vorhandenen Teile durch die neuen ersetzen?"
                                                                : "Replace the existing parts with the new ones?");

        // Nothing of the name there: no question (and, without the old
        // set's room, a refusal).
        QVERIFY(QFile::remove(partFileName(old, 1)) && QFile::remove(partFileName(old, 2)));
        // The same page and volume are planned again, now without an old set. 5000 free bytes
        // against 12288 needed then leave nothing to ask about, as no blocks can be gained by
        // deleting.
        QCOMPARE(::planSplit(page, dir.filePath("out"), {}, volumes).kind,
                 freeBytes < 0 ? SplitStart::Run : SplitStart::Refused);
    }

    // The finish notices: the text, the folder as a path of its own, and
    // below it the parts written, or what a join deleted and kept.
    void finishNotices_data()
    {
        QTest::addColumn<bool>("isSplit");
        QTest::addColumn<RunResult>("result");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("notice");
        // A result as a finished split would leave it. The size of the last part is not stored but
        // follows from the rest: 2500 - 2 * 1000 = 500.
        RunResult split;
        split.folder = "/d/o";
        split.written = "/d/o/a.bin";
        split.parts = 3;
        split.partSize = 1000;
        split.totalSize = 2500;
        // With a single part the text has to give the real size of 700 bytes and not the part size
        // of 1000, which is only the upper limit.
        RunResult one = split;
        one.parts = 1;
        one.totalSize = 700;
        RunResult joined;
        joined.folder = "/d/o";
        // A file name that looks like markup. The expected text holds it unchanged, so the notice
        // functions must neither escape it nor drop anything from it.
        joined.written = "/d/o/<b>a";
        joined.totalSize = 2500;
        RunResult deleted = joined;
        deleted.deletedParts = 3;
        deleted.partsFolder = "/d/p";
        // The parts' folder equals the result's folder here, so the notice says "this folder"
        // instead of repeating the path. The kept part is counted apart from the two deleted ones
        // and gets a line of its own.
        RunResult deletedHere = deleted;
        deletedHere.partsFolder = "/d/o";
        deletedHere.deletedParts = 2;
        deletedHere.keptParts = 1;
        const int de = int(Language::German), en = int(Language::English);
        QTest::newRow("split") << true << split << en
                               << "3 parts of 1,000 bytes, the last 500 bytes, written to | Cut finished | Information | "
                                  "First part: a.bin.dd0001\nLast part: a.bin.dd0003 | /d/o";
        QTest::newRow("split, one part") << true << one << de
                                         << "1 Teil zu 700 Bytes geschrieben in | Schneiden beendet | Information | "
                                            "Teil: a.bin.dd0001 | /d/o";
        // Nothing was deleted, so the field below the text is empty and its separators meet. 2500
        // / 1024 gives the 2.44 KiB.
        QTest::newRow("join") << false << joined << de
                              << "<b>a mit 2.500 Bytes (2,44 KiB) geschrieben in | Kleben beendet | Information |  | /d/o";
        QTest::newRow("join, parts deleted elsewhere")
            << false << deleted << en << "<b>a of 2,500 bytes (2.44 KiB) written to | Paste finished | Information | "
                                         "3 parts deleted from /d/p | /d/o";
        QTest::newRow("join, parts deleted beside it, one kept")
            << false << deletedHere << de
            << "<b>a mit 2.500 Bytes (2,44 KiB) geschrieben in | Kleben beendet | Information | "
               "2 Teile aus diesem Ordner gelöscht\n1 der Teile haben sich nach dem Lesen geändert und wurden nicht "
               "gelöscht. | /d/o";
    }
    void finishNotices()
    {
        QFETCH(bool, isSplit);
        QFETCH(RunResult, result);
        QFETCH(int, language);
        QFETCH(QString, notice);
        const Notice shown = isSplit ? splitFinishNotice(result, Language(language))
                                     : joinFinishNotice(result, Language(language));
        // describe() leaves the path out, so it is appended here. The text ends in "written to"
        // and makes sense only together with that folder.
        QCOMPARE(describe(shown) + " | " + shown.path, notice);
    }

    // A run's own failures after it began writing are failures (1), even
    // where the same kind found by the plan at Start is a refusal (3).
    void exitClassOfARun_data()
    {
        QTest::addColumn<int>("failure");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("byThePlan");
        QTest::addColumn<int>("exit");
        const int failed = int(ExitClass::Failed), refused = int(ExitClass::Refused);
        // This row and the next have the same failure and the same error; only the mark for "found
        // by the plan" decides between Refused and Failed.
        QTest::newRow("a gap at Start") << int(RunResult::OpenPart) << ENOENT << true << refused;
        QTest::newRow("a part gone mid-run") << int(RunResult::OpenPart) << ENOENT << false << failed;
        QTest::newRow("a device as the result") << int(RunResult::NotRegular) << EINVAL << true << refused;
        // Found by the plan and still Failed. Together with the row above it shows that the mark
        // alone is not enough: for NotRegular the error number counts too.
        QTest::newRow("a pipe as a part") << int(RunResult::NotRegular) << 0 << true << failed;
        // A set in use counts as Refused even without the plan's mark, because a run can meet the
        // lock after Start.
        QTest::newRow("the set in use") << int(RunResult::InUse) << 0 << false << refused;
        QTest::newRow("a full disk mid-run") << int(RunResult::WriteFile) << ENOSPC << false << failed;
        QTest::newRow("changed mid-run") << int(RunResult::Changed) << 0 << false << failed;
    }
    void exitClassOfARun()
    {
        QFETCH(int, failure);
        QFETCH(int, error);
        QFETCH(bool, byThePlan);
        QFETCH(int, exit);
        RunResult result = RunResult::failed(RunResult::Failure(failure), "/d/a.bin", error);
        result.parts = 3;
        // This mark is what separates a finding of the plan from a failure in the middle of a run
        // with the same kind and error.
        result.refused = byThePlan;
        QCOMPARE(int(exitClassOf(result)), exit);
    }

    void baseNameOfPart_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("base");
        QTest::newRow("first part") << "/d/video.mp4.dd0001" << "/d/video.mp4";
        QTest::newRow("any part") << "/d/a.dd0417" << "/d/a";
        // The suffix takes up all seven characters, so nothing is left as a name and the answer is
        // empty.
        QTest::newRow("only the suffix") << ".dd0001" << "";
        // Five characters are fewer than the seven of a suffix. Cutting the length without a check
        // would go below zero; the expected answer is an empty name.
        QTest::newRow("shorter") << "a.dd1" << "";
    }
    void baseNameOfPart()
    {
        QFETCH(QString, part);
        QFETCH(QString, base);
        QCOMPARE(::baseNameOfPart(part), base);
    }

    // The survey is asked twice, first with part 2 missing and then with a pipe in its place. A
    // gap is no refusal at this point, which Finished expresses; planJoin is what refuses it. A
    // pipe is refused here and named, as it is not a regular file.
    void surveyWithAPipeIsRefused()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath("a.bin");
        writeSet(base, {10, -1, 10});
        QCOMPARE(surveyRefusal(surveySet(base)).outcome, RunResult::Finished);
        QVERIFY(makeFifo(partFileName(base, 2)));
        const RunResult refusal = surveyRefusal(surveySet(base));
        QCOMPARE(refusal.failure, RunResult::NotRegular);
        QCOMPARE(refusal.fileName, partFileName(base, 2));
    }

    // Every notice: text | caption | icon | line below, for both languages.
    void splitResult_data()
    {
        QTest::addColumn<RunResult>("result");
        QTest::addColumn<int>("language");
        // The notices in the order they appear: the reason first, then, for most failures of a
        // run, a closing one that says what became of the parts.
        QTest::addColumn<QStringList>("notices");
        RunResult stopped;
        stopped.outcome = RunResult::Stopped;
        // For this failure parts holds the number that would have been needed, and the message
        // quotes it. It is grouped as the language wants, 12.000, while the limit 9999 stands
        // without a separator.
        RunResult tooMany = failed(RunResult::TooManyParts);
        tooMany.parts = 12000;
        // The failure carries the name of the first part, but the notice shows only its folder,
        // /d. The sizes come out as 5000 / 1024 = 4.88 and 1234 / 1024 = 1.21 KiB.
        RunResult noSpace = failed(RunResult::NoSpace, "/d/a.bin.dd0001");
        noSpace.needed = 5000;
        noSpace.available = 1234;
        const int de = int(Language::German), en = int(Language::English);
        QTest::newRow("finished") << RunResult() << de << QStringList{"Bearbeitung beendet |  | Information | "};
        QTest::newRow("stopped") << stopped << en
                                 << QStringList{"processing aborted |  | Warning | No parts were created."};
        // oldSet decides the line below the closing notice. Left alone it reads that no parts were
        // created; Kept says that the old ones are unchanged, and Deleted that neither old nor new
        // ones exist.
        RunResult stoppedKept = stopped;
        stoppedKept.oldSet = RunResult::Kept;
        QTest::newRow("stopped, old set kept")
            << stoppedKept << de
            << QStringList{"Bearbeitung abgebrochen |  | Warning | Die vorhandenen Teile sind unverändert erhalten."};
        RunResult fullDeleted = failed(RunResult::WriteFile, "/d/a.bin.dd0002", ENOSPC);
        fullDeleted.oldSet = RunResult::Deleted;
        QTest::newRow("disk full, old set deleted")
            << fullDeleted << en
            << QStringList{"writing file '/d/a.bin.dd0002' | Error28 | Error | No space left on device.",
                           "processing aborted |  | Warning | The old parts have been deleted and there are no new parts."};
        // Captions differ by language in more than the word: German puts a space before the
        // number, "Fehler 13", and English does not, "Error28".
        QTest::newRow("source cannot be opened: no final notice")
            << failed(RunResult::OpenSource, "/d/a.bin", EACCES) << de
            << QStringList{"beim Öffnen der Datei | Fehler 13 | Error | Zugriff verweigert."};
        // With error 0 the caption is the bare word without a number, and the line below, where
        // the meaning of the error would stand, is empty.
        QTest::newRow("not a regular file: no final notice")
            << failed(RunResult::NotRegular, "/d/<b>p") << en
            << QStringList{"not a regular file: '/d/<b>p' | Error | Error | "};
        QTest::newRow("too many parts")
            << tooMany << de
            << QStringList{"12.000 Dateien – höchstens 9999 Teile |  | Error | ",
                           "Bearbeitung abgebrochen |  | Warning | "};
        // The closing notice has no line about the parts here, as with too many parts and a lack
        // of space. Failures while creating or writing parts, or a changed source, do have one.
        QTest::newRow("old set cannot be deleted")
            << failed(RunResult::DeleteOldSet, "/d/a.bin.dd0003", EISDIR) << en
            << QStringList{"deleting existing result files\n/d/a.bin.dd0003 | Error21 | Error | This is a folder, not a file.",
                           "processing aborted |  | Warning | "};
        QTest::newRow("part cannot be written, disk full")
            << failed(RunResult::WriteFile, "/d/a.bin.dd0002", ENOSPC) << en
            << QStringList{"writing file '/d/a.bin.dd0002' | Error28 | Error | No space left on device.",
                           "processing aborted |  | Warning | No parts were created."};
        QTest::newRow("part cannot be created")
            << failed(RunResult::CreatePart, "/d/a.bin.dd0002", ENAMETOOLONG) << de
            << QStringList{"Anlegen der Datei '/d/a.bin.dd0002' | Fehler 36 | Error | Der Dateiname ist zu lang.",
                           "Bearbeitung abgebrochen |  | Warning | Es wurden keine Teile angelegt."};
        QTest::newRow("source changed")
            << failed(RunResult::Changed) << en
            << QStringList{"changed while being processed: '/d/a.bin' |  | Error | ",
                           "processing aborted |  | Warning | No parts were created."};
        QTest::newRow("no space: the part below")
            << noSpace << en
            << QStringList{"Not enough free space in the target folder |  | Error | /d\nNeeded: 5,000 bytes (4.88 KiB), free: 1,234 bytes (1.21 KiB)",
                           "processing aborted |  | Warning | "};
        // The run checked again under its lock and wrote nothing: the reason alone.
        RunResult busy = failed(RunResult::InUse);
        busy.refused = true;
        QTest::newRow("in use, found by the run")
            << busy << de << QStringList{"wird gerade in einem anderen Fenster bearbeitet: '/d/a.bin' |  | Error | "};
        RunResult fullUnderLock = noSpace;
        // The same failure as noSpace; only refused differs. That alone must make the closing
        // "aborted" notice disappear.
        fullUnderLock.refused = true;
        QTest::newRow("no space, found by the run, German")
            << fullUnderLock << de
            << QStringList{"Nicht genug freier Speicher im Zielordner |  | Error | /d\nBenötigt: 5.000 Bytes (4,88 KiB), frei: 1.234 Bytes (1,21 KiB)"};
    }
    void splitResult()
    {
        QFETCH(RunResult, result);
        QFETCH(int, language);
        QFETCH(QStringList, notices);
        QStringList seen;
        // The whole list is collected and compared, so a missing, additional or reordered notice
        // fails the row.
        for (const Notice& notice : describeSplitResult(result, Language(language)))
            seen << describe(notice);
        QCOMPARE(seen, notices);
        // A refusal shown by itself has to read exactly like the first notice of a run that failed
        // for the same reason. Rows without a failure, finished or stopped, have no refusal to
        // word.
        if (result.failure != RunResult::None)
            QCOMPARE(describe(splitRefusalNotice(result, Language(language))), notices.first());
    }

    void joinResult_data()
    {
        QTest::addColumn<RunResult>("result");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("notice");
        RunResult stopped;
        stopped.outcome = RunResult::Stopped;
        const int de = int(Language::German), en = int(Language::English);
        // The result object holds no name in this row; the one in the text is the path that the
        // test passes to describeJoinResult.
        QTest::newRow("finished: the result's name") << RunResult() << de << "/d/a.bin | angelegt | Information | ";
        QTest::newRow("stopped") << stopped << de << "Bearbeitung abgebrochen |  | Warning | ";
        QTest::newRow("result is a folder") << failed(RunResult::CreateResult, "/d/a.bin", EISDIR) << de
                                            << "beim Anlegen der Datei '/d/a.bin' | Fehler 21 | Error | "
                                               "Das ist ein Ordner, keine Datei.";
        QTest::newRow("part missing") << failed(RunResult::OpenPart, "/d/a.bin.dd0002", ENOENT) << en
                                      << "opening file '/d/a.bin.dd0002' | Error2 | Error | No such file or folder.";
        // The meaning is taken from errorMeaning itself, so the row checks where it appears and in
        // which language, not its wording.
        QTest::newRow("part cannot be read") << failed(RunResult::ReadFile, "/d/a.bin.dd0002", EIO) << en
                                             << "reading file '/d/a.bin.dd0002' | Error5 | Error | "
                                                + errorMeaning(EIO, Language::English);
        QTest::newRow("result cannot be written") << failed(RunResult::WriteFile, "/d/a.bin", EFBIG) << de
                                                  << "Schreiben der Datei '/d/a.bin' | Fehler 27 | Error | "
                                                     + errorMeaning(EFBIG, Language::German);
        QTest::newRow("pipe in the set") << failed(RunResult::NotRegular, "/d/a.bin.dd0002") << de
                                         << "keine gewöhnliche Datei: '/d/a.bin.dd0002' | Fehler | Error | ";
        QTest::newRow("in use") << failed(RunResult::InUse, "/d/a.bin") << en
                                << "is being processed in another window: '/d/a.bin' |  | Error | ";
        // The path stands below the text here, while most other failures have it in the text
        // between quotes.
        QTest::newRow("FAT: the result below") << failed(RunResult::FatPartTooLarge, "/d/a.bin") << de
                                               << GetTextOrDefault(Text::FatPartTooLarge, Language::German)
                                                      + " |  | Error | /d/a.bin";
    }
    void joinResult()
    {
        QFETCH(RunResult, result);
        QFETCH(int, language);
        QFETCH(QString, notice);
        QCOMPARE(describe(describeJoinResult(result, QStringLiteral("/d/a.bin"), Language(language))), notice);
    }

    // The question names the file, its size and time, and the result's size;
    // a smaller result is a warning of its own. Enter answers No.
    void replaceQuestionShowsBothSizes_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<qint64>("existing");
        QTest::addColumn<qint64>("result");
        QTest::addColumn<QString>("informative");
        // Sizes and the time as the language writes them, whatever the process' locale.
        const QDateTime time = QDateTime::fromSecsSinceEpoch(1700000000);
        // The expected times are formatted by Qt with explicit locales, because the short format
        // and the time zone vary from machine to machine.
        const QString german = QLocale(QLocale::German, QLocale::Germany).toString(time, QLocale::ShortFormat);
        const QString english = QLocale(QLocale::English, QLocale::UnitedStates).toString(time, QLocale::ShortFormat);
        // 3221225472 is 3 * 1024 * 1024 * 1024, hence 3,00 GiB, and more than a signed 32-bit
        // number can hold. 424640512 / 1048576 is 404.96875, shown as 404,97 MiB. The result is
        // the smaller one, so the warning line follows.
        QTest::newRow("smaller result, German")
            << int(Language::German) << qint64(3221225472) << qint64(424640512)
            << "/d/<b>a\nVorhandene Datei: 3.221.225.472 Bytes (3,00 GiB), geändert " + german
                   + "\nErgebnis des Klebens: 424.640.512 Bytes (404,97 MiB)"
                     "\nAchtung: das Ergebnis ist kleiner als die vorhandene Datei.";
        // One byte is written in the singular and without a second unit in brackets, while 2,000
        // bytes get theirs. The result is larger than the file, so there is no warning line.
        QTest::newRow("bigger result, English")
            << int(Language::English) << qint64(1) << qint64(2000)
            << "/d/<b>a\nExisting file: 1 byte, modified " + english + "\nResult of pasting: 2,000 bytes (1.95 KiB)";
    }
    void replaceQuestionShowsBothSizes()
    {
        QFETCH(int, language);
        QFETCH(qint64, existing);
        QFETCH(qint64, result);
        QFETCH(QString, informative);
        // The status is filled by hand, so no file has to exist. The 1700000000 seconds match the
        // time in the data function, and the small second value must not change what is shown.
        FileStatus status;
        status.kind = FileKind::Regular;
        status.size = existing;
        status.modified = {1700000000, 5};
        const Notice question = replaceQuestion("/d/<b>a", status, result, Language(language));
        QCOMPARE(question.informative, informative);
        QCOMPARE(question.buttons, Notice::Buttons::YesNo);
        QCOMPARE(question.defaultButton, Notice::DefaultButton::No);
        QCOMPARE(question.caption, GetTextOrDefault(Text::TargetFileExists, Language(language)));
    }

    void typedNamesStandForTheirSet_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("base");
        QTest::newRow("the result") << "/d/a.bin" << "/d/a.bin";
        QTest::newRow("part 1") << "/d/a.bin.dd0001" << "/d/a.bin";
        QTest::newRow("a later part") << "/d/a.bin.dd0042" << "/d/a.bin";
        // The dot and "dd" alone do not make a part; digits have to follow. A name that is no part
        // comes back unchanged, unlike in baseNameOfPart, which gives an empty one for a name too
        // short to be a part.
        QTest::newRow("no part: .dd.log") << "/d/a.bin.dd.log" << "/d/a.bin.dd.log";
        // Part numbers start at 1, so 0000 has the right shape but names no part and stays as
        // typed.
        QTest::newRow("no part: dd0000") << "/d/a.bin.dd0000" << "/d/a.bin.dd0000";
    }
    void typedNamesStandForTheirSet()
    {
        QFETCH(QString, typed);
        QFETCH(QString, base);
        QCOMPARE(joinBaseForTyped(typed), base);
    }

    // Covers the short notices without a table. A missing file's path is optional: given, it
    // stands below the text, and left out, that line is empty. Names with markup characters stay
    // as they are here too.
    void questionsAndNotices()
    {
        QCOMPARE(describe(noPartsFoundNotice("/d/<b>x", Language::German)),
                 "Zu diesem Namen wurden keine Teile gefunden |  | Information | /d/<b>x");
        QCOMPARE(describe(missingFileNotice(Language::English, "/d/x.dd0001")),
                 "File does not exist |  | Information | /d/x.dd0001");
        QCOMPARE(describe(missingFileNotice(Language::German)), "Die Datei existiert nicht |  | Information | ");
        // Compares the two texts only with each other: a changed source and changed parts must not
        // be reported in the same words.
        QVERIFY(splitChangedNotice(Language::English).text != joinChangedNotice(Language::English).text);
        QCOMPARE(joinChangedNotice(Language::German).text, GetTextOrDefault(Text::PartsChangedSinceChosen, Language::German));
    }
};

QTEST_MAIN(TestPageRules)
#include "tst_pagerules.moc"
