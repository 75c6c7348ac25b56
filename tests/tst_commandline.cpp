/*
 * Checks how arguments become a CommandLine value and what the window shows after opening a file.
 * The first tests hand a list to readCommandLine and compare the outcome, file, sizes, flags and
 * text; others ask wantsWindow whether a display is needed. The last ones build a Window fixture,
 * open real files from a temporary folder and read the controls and recorded dialogs. The default
 * locale and the current folder belong to the whole process: tests that depend on the message
 * language set the locale before reading, and openFile puts the folder back.
 */
#include "CommandLine.h"
#include "SplitPage.h"
#include "TestFiles.h"
#include "WindowFixture.h"
#include "FigureTexts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Outcome = CommandLine::Outcome;
// Test columns keep their values in a QVariant, so the enum is declared as a metatype before
// addColumn and QFETCH use it.
Q_DECLARE_METATYPE(CommandLine::Outcome)

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Parzello"));
        QCoreApplication::setApplicationVersion(QStringLiteral("2.0.0.0"));
    }

    void read_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("file"); // relative to the current folder
        QTest::addColumn<QStringList>("texts");
        // Relative names are expected back as absolute ones: "a b.bin" read in /work gives
        // "/work/a b.bin". The table and the test must therefore run in the same current folder.
        const QString cwd = QDir::currentPath() + u'/';
        const auto open = Outcome::OpenWindow;
        QTest::newRow("no file") << QStringList{} << "de_DE" << open << "" << QStringList{};
        // An empty argument counts as no file. Joined to the current folder, it would name the
        // folder itself.
        QTest::newRow("empty argument") << QStringList{""} << "de_DE" << open << "" << QStringList{};
        QTest::newRow("relative") << QStringList{"a b.bin"} << "de_DE" << open << cwd + "a b.bin" << QStringList{};
        QTest::newRow("absolute part") << QStringList{"/x/v.mp4.dd0003"} << "en_US" << open << "/x/v.mp4.dd0003"
                                       << QStringList{};
        // Many tools read a lone dash as standard input; here it is a file called "-" in the
        // current folder.
        QTest::newRow("lone dash is a name") << QStringList{"-"} << "de_DE" << open << cwd + "-" << QStringList{};
        QTest::newRow("double dash ends options") << QStringList{"--", "-odd-name"} << "de_DE" << open
                                                  << cwd + "-odd-name" << QStringList{};
        // What a file manager passes for %u; the desktop entry relies on it.
        QTest::newRow("file URL") << QStringList{"file:///tmp/a%20b.bin"} << "de_DE" << open << "/tmp/a b.bin"
                                  << QStringList{};
        // The scheme is matched without regard to case, and the host localhost means this
        // computer, just like an empty host.
        QTest::newRow("file URL, localhost, part") << QStringList{"FILE://localhost/x/v.dd0002"} << "en_US" << open
                                                   << "/x/v.dd0002" << QStringList{};
        // %C3%A4 is the UTF-8 form of ä. %3F must become a question mark within the name; decoded
        // too early, it would start a URL query and cut the name short.
        QTest::newRow("file URL, UTF-8 name") << QStringList{"file:///x/%C3%A4%3F.bin"} << "en_US" << open
                                              << "/x/ä?.bin" << QStringList{};
        QTest::newRow("file URL, other host") << QStringList{"file://server/x/a.bin"} << "en_US" << Outcome::Fail
                                              << "" << QStringList{"only files on this computer", "server/x/a.bin"};
        // An address with another scheme is refused as such, and not looked for as a relative file
        // name that happens to contain a colon.
        QTest::newRow("sftp address") << QStringList{"sftp://server/x/a.bin"} << "de_DE" << Outcome::Fail << ""
                                      << QStringList{"nur Dateien auf diesem Rechner"};
        // Latin-1 "ä" (0xE4) under a UTF-8 locale: as a file manager's URL
        // passes it, and as the system hands it to Qt (U+FFFD).
        QTest::newRow("file URL, Latin-1 byte") << QStringList{"file:///tmp/%E4.bin"} << "en_US" << Outcome::Fail
                                                << "" << QStringList{"not valid in this system's character encoding"};
        QTest::newRow("name, Latin-1 byte") << QStringList{QString::fromLocal8Bit("/tmp/\xe4.bin")} << "de_DE"
                                            << Outcome::Fail << ""
                                            << QStringList{"in der Zeichenkodierung dieses Systems nicht gültig"};
        // The target folder is refused as the file is, not taken as another folder.
        QTest::newRow("into, Latin-1 byte")
            << QStringList{"--split", "a.bin", "--size", "1K", "--into", QString::fromLocal8Bit("/tmp/\xe4")}
            << "en_US" << Outcome::Fail << "" << QStringList{"not valid in this system's character encoding"};
        QTest::newRow("version") << QStringList{"--version"} << "de_DE" << Outcome::Print << ""
                                 << QStringList{"Parzello 2.0.0.0\n"};
        // A request to print wins over a file given beside it, so no window opens.
        QTest::newRow("version, short, beats a file") << QStringList{"a.bin", "-v"} << "en_US" << Outcome::Print << ""
                                                      << QStringList{"Parzello 2.0.0.0\n"};
        QTest::newRow("help de") << QStringList{"--help"} << "de_DE" << Outcome::Print << ""
                                 << QStringList{"Aufruf:", "[Datei]", "Zeigt Versionsinformation an",
                                                "Teilt eine Datei in nummerierte Teile"};
        QTest::newRow("help en") << QStringList{"-h"} << "en_GB" << Outcome::Print << ""
                                 << QStringList{"Usage:", "[file]", "Displays version information",
                                                "of a set to paste"};
        // Both lines are expected as one string, which fixes their order. The first begins with
        // the application name, the second names the command in lower case.
        QTest::newRow("unknown option de") << QStringList{"--foo"} << "de_DE" << Outcome::Fail << ""
                                           << QStringList{"Parzello: Unbekannte Option 'foo'.\n"
                                                          "Weitere Informationen mit „parzello --help“.\n"};
        QTest::newRow("option-like name without --") << QStringList{"-odd-name"} << "en_US" << Outcome::Fail << ""
                                                     << QStringList{"Unknown option"};
        QTest::newRow("two files en") << QStringList{"a.bin", "b.bin"} << "en_US" << Outcome::Fail << ""
                                      << QStringList{"Parzello: give at most one file\n"
                                                     "Try 'parzello --help' for more.\n"};
        // The double dash ends the options but does not start a new count of files, so the names
        // on both sides of it add up to two.
        QTest::newRow("two files de") << QStringList{"a.bin", "--", "b.bin"} << "de_DE" << Outcome::Fail << ""
                                      << QStringList{"höchstens eine Datei angeben"};
    }
    void read()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, locale);
        QFETCH(Outcome, outcome);
        QFETCH(QString, file);
        QFETCH(QStringList, texts);
        // Messages follow the default locale at the time of reading, so it is set first. It stays
        // in force after the test, which is why each row sets its own.
        QLocale::setDefault(QLocale(locale));
        // The rows leave out the program name, which stands first in a real argument list. Without
        // it the first true argument would be taken for the name and skipped.
        arguments.prepend(QStringLiteral("parzello"));
        const CommandLine line = readCommandLine(arguments);
        QCOMPARE(line.outcome, outcome);
        QCOMPARE(line.file, file);
        // Only parts of the text are looked for, because the help is long and partly worded by Qt.
        // On failure the whole text is printed.
        for (const QString& text : texts)
            QVERIFY2(line.text.contains(text), qPrintable(line.text));
        if (outcome == Outcome::OpenWindow)
            QVERIFY(line.text.isEmpty());
        else if (outcome == Outcome::Fail) {
            // A name refused for its host, scheme or encoding must be reported for that reason.
            // Calling the file missing would send the user looking in the wrong place.
            QVERIFY2(!line.text.contains(QLatin1String("does not exist")), qPrintable(line.text));
            // One line, and a second pointing to --help only for a usage error.
            QCOMPARE(line.text.count(u'\n'), line.failCode == int(ExitClass::Usage) ? 2 : 1);
            QVERIFY(!line.text.contains(QLatin1String("Usage:")) && !line.text.contains(QLatin1String("Aufruf:")));
        }
    }

    // The batch forms: what each option gives, and each wrong combination.
    void batch_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Outcome>("outcome");
        // For sizes and part counts 0 means not given, and for the preset -1 does, because 0 is a
        // valid preset index.
        QTest::addColumn<qint64>("partSize");
        QTest::addColumn<qint64>("equalParts");
        QTest::addColumn<int>("preset");
        QTest::addColumn<QString>("into");
        QTest::addColumn<QString>("flags"); // f force, d delete-parts, q quiet
        QTest::addColumn<QString>("error");
        const QString cwd = QDir::currentPath() + u'/';
        const auto split = Outcome::Split;
        const auto join = Outcome::Join;
        const auto fail = Outcome::Fail;
        QTest::newRow("bytes") << QStringList{"--split", "a.bin", "--size", "1000"} << split << qint64(1000)
                               << qint64(0) << -1 << "" << "" << "";
        // The suffixes count in powers of 1024: 3K is 3 * 1024 = 3072 bytes.
        QTest::newRow("K") << QStringList{"--split", "a.bin", "--size", "3K"} << split << qint64(3072) << qint64(0)
                           << -1 << "" << "" << "";
        // Value after an equals sign, suffix in lower case: 2m is 2 * 1048576 = 2097152 bytes. The
        // relative target folder is made absolute.
        QTest::newRow("m, into") << QStringList{"--split=a.bin", "--size=2m", "--into", "out"} << split
                                 << qint64(2 << 20) << qint64(0) << -1 << cwd + "out" << "" << "";
        // 4G is 4294967296 bytes, more than an int holds, so the 4 is widened before the shift.
        QTest::newRow("G, quiet") << QStringList{"--quiet", "--split", "a.bin", "--size", "4G"} << split
                                  << (qint64(4) << 30) << qint64(0) << -1 << "" << "q" << "";
        QTest::newRow("split, force") << QStringList{"--split", "a.bin", "--size", "1", "--force"} << split
                                      << qint64(1) << qint64(0) << -1 << "" << "f" << "";
        // Only the number of parts is recorded. The part size stays 0 here, since it depends on
        // the size of the file.
        QTest::newRow("parts") << QStringList{"--split", "a.bin", "--parts", "7"} << split << qint64(0) << qint64(7)
                               << -1 << "" << "" << "";
        // The preset name is matched without regard to case. It fills in the size as well as the
        // index: 4095 * 1048576 = 4293918720 bytes, which stays below the largest file FAT32 can
        // hold.
        QTest::newRow("preset fat32") << QStringList{"--split", "a.bin", "--preset", "FAT32"} << split
                                      << qint64(4095) * 1048576 << qint64(0) << 0 << "" << "" << "";
        QTest::newRow("preset mail") << QStringList{"--split", "a.bin", "--preset", "mail"} << split
                                     << qint64(17) * 1048576 << qint64(0) << 3 << "" << "" << "";
        QTest::newRow("join, all flags") << QStringList{"--join", "a.bin.dd0001", "--into", "/x", "--force",
                                                        "--delete-parts", "--quiet"}
                                         << join << qint64(0) << qint64(0) << -1 << "/x" << "fdq" << "";
        // For the window only the index is handed on and the part size stays 0; in the batch rows
        // above, a preset gives both.
        QTest::newRow("window with a preset") << QStringList{"--preset", "dvd", "a.bin"} << Outcome::OpenWindow
                                              << qint64(0) << qint64(0) << 2 << "" << "" << "";
        QTest::newRow("no size") << QStringList{"--split", "a.bin"} << fail << qint64(0) << qint64(0) << -1 << ""
                                 << "" << "exactly one of";
        QTest::newRow("two sizes") << QStringList{"--split", "a.bin", "--size", "1", "--parts", "2"} << fail
                                   << qint64(0) << qint64(0) << -1 << "" << "" << "exactly one of";
        // A second one of an option would silently win over the first.
        QTest::newRow("size twice") << QStringList{"--split", "a.bin", "--size", "3", "--size", "5"} << fail
                                    << qint64(0) << qint64(0) << -1 << "" << "" << "given more than once: --size";
        QTest::newRow("preset twice") << QStringList{"--preset", "cd", "--split", "a.bin", "--preset", "dvd"}
                                      << fail << qint64(0) << qint64(0) << -1 << "" << ""
                                      << "given more than once: --preset";
        // Repeating an option is an error even when both values agree and the two spellings
        // differ, and it applies to the window form as well as to the batch forms.
        QTest::newRow("preset twice, window") << QStringList{"--preset", "cd", "--preset=cd", "a.bin"} << fail
                                              << qint64(0) << qint64(0) << -1 << "" << "" << "--preset";
        QTest::newRow("parts twice") << QStringList{"--split", "a.bin", "--parts", "2", "--parts", "2"} << fail
                                     << qint64(0) << qint64(0) << -1 << "" << "" << "--parts";
        QTest::newRow("into twice") << QStringList{"--join", "a.dd0001", "--into", "x", "--into", "y"} << fail
                                    << qint64(0) << qint64(0) << -1 << "" << "" << "--into";
        QTest::newRow("size 0") << QStringList{"--split", "a.bin", "--size", "0"} << fail << qint64(0) << qint64(0)
                                << -1 << "" << "" << "not a valid size: 0";
        // Fractions are refused even where they would give whole bytes, as 1.5M would with
        // 1572864.
        QTest::newRow("size 1.5M") << QStringList{"--split", "a.bin", "--size", "1.5M"} << fail << qint64(0)
                                   << qint64(0) << -1 << "" << "" << "not a valid size";
        // The number alone still fits into 64 signed bits, whose limit is about 9.22e18.
        // Multiplying it by 1024 goes beyond, so a check of the digits alone would let this one
        // through.
        QTest::newRow("size beyond 64 bits") << QStringList{"--split", "a.bin", "--size", "9000000000000000000K"}
                                             << fail << qint64(0) << qint64(0) << -1 << "" << "" << "not a valid size";
        // Part names end in four digits, as in .dd0001, so 9999 is the highest count and 10000 the
        // first one refused.
        QTest::newRow("parts 10000") << QStringList{"--split", "a.bin", "--parts", "10000"} << fail << qint64(0)
                                     << qint64(0) << -1 << "" << "" << "1 to 9999";
        QTest::newRow("unknown preset") << QStringList{"--preset", "floppy", "a.bin"} << fail << qint64(0)
                                        << qint64(0) << 0 << "" << "" << "unknown preset";
        QTest::newRow("split and join") << QStringList{"--split", "a", "--join", "b"} << fail << qint64(0)
                                        << qint64(0) << -1 << "" << "" << "exclude each other";
        QTest::newRow("join with size") << QStringList{"--join", "a.dd0001", "--size", "1"} << fail << qint64(0)
                                        << qint64(0) << -1 << "" << "" << "--join takes no";
        QTest::newRow("split with delete-parts") << QStringList{"--split", "a", "--size", "1", "--delete-parts"} << fail
                                                 << qint64(0) << qint64(0) << -1 << "" << "" << "goes only with";
        QTest::newRow("verify and join") << QStringList{"--verify", "a.dd0001", "--join", "a.dd0001"} << fail
                                         << qint64(0) << qint64(0) << -1 << "" << ""
                                         << "--split, --join and --verify exclude each other";
        // The message must name the option that does not fit, so the user need not guess which one
        // to drop.
        QTest::newRow("verify with size") << QStringList{"--verify", "a.dd0001", "--size", "1K"} << fail << qint64(0)
                                          << qint64(0) << -1 << "" << ""
                                          << "--verify takes a part and --quiet only, not: --size";
        QTest::newRow("verify with into") << QStringList{"--verify", "a.dd0001", "--into", "x"} << fail << qint64(0)
                                          << qint64(0) << -1 << "" << ""
                                          << "--verify takes a part and --quiet only, not: --into";
        QTest::newRow("join with checksums") << QStringList{"--join", "a.dd0001", "--checksums"} << fail << qint64(0)
                                             << qint64(0) << -1 << "" << "" << "goes only with --split: --checksums";
        QTest::newRow("split with no-verify") << QStringList{"--split", "a", "--size", "1", "--no-verify"} << fail
                                              << qint64(0) << qint64(0) << -1 << "" << ""
                                              << "goes only with --join: --no-verify";
        QTest::newRow("force alone") << QStringList{"--force", "a.bin"} << fail << qint64(0) << qint64(0) << -1
                                     << "" << "" << "goes only with --split or --join: --force";
        // The file to split is the value of --split, so "b" is already a second file.
        QTest::newRow("batch and a file") << QStringList{"--split", "a", "--size", "1", "b"} << fail << qint64(0)
                                          << qint64(0) << -1 << "" << "" << "at most one file";
    }
    void batch()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Outcome, outcome);
        QFETCH(qint64, partSize);
        QFETCH(qint64, equalParts);
        QFETCH(int, preset);
        QFETCH(QString, into);
        QFETCH(QString, flags);
        QFETCH(QString, error);
        // The error column holds English words, so the language is fixed whatever the system's own
        // locale is.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        arguments.prepend(QStringLiteral("parzello"));
        const CommandLine line = readCommandLine(arguments);
        QCOMPARE(line.outcome, outcome);
        // A failed line is judged by its message and exit class alone. The size, preset and flag
        // columns of such rows are not compared.
        if (outcome == Outcome::Fail) {
            QVERIFY2(line.text.contains(error), qPrintable(line.text));
            QCOMPARE(line.failCode, int(ExitClass::Usage));
            return;
        }
        QCOMPARE(line.partSize, partSize);
        QCOMPARE(line.equalParts, equalParts);
        QCOMPARE(line.preset, preset);
        QCOMPARE(line.into, into);
        QCOMPARE(line.force, flags.contains(u'f'));
        QCOMPARE(line.deleteParts, flags.contains(u'd'));
        QCOMPARE(line.quiet, flags.contains(u'q'));
        // Each batch row names its file relatively, so a leading slash shows that the name was
        // made absolute.
        QVERIFY(line.file.startsWith(u'/'));
    }

    // A name that truly holds U+FFFD is a name like any other.
    void replacementCharacterInAName()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("\uFFFD.bin"));
        // The file is created first, and no raw bytes are passed. The row "name, Latin-1 byte"
        // passes a similar name that has no file of its own and expects a failure.
        writeRandomFile(name, 10);
        const CommandLine line = readCommandLine({"parzello", name});
        QCOMPARE(line.outcome, Outcome::OpenWindow);
        QCOMPARE(line.file, name);
    }

    // The bytes 0xE4 decode to U+FFFD: a folder that truly has that name is
    // another folder, and never the one meant.
    void misdecodedNameBesideARealOne()
    {
        QTemporaryDir dir;
        const QString real = dir.filePath(QStringLiteral("\uFFFD"));
        QVERIFY(QDir().mkdir(real));
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        // The same folder path ending in the single byte E4, where the real name ends in the three
        // bytes EF BF BD. Decoded as UTF-8, both look the same.
        const QByteArray bytes = QFile::encodeName(dir.path()) + "/\xe4";
        // The value can be an argument of its own or follow an equals sign, and the match with the
        // raw bytes must work for both.
        for (const QString& option : {QStringLiteral("--into"), QStringLiteral("--into=")}) {
            const QStringList arguments =
                option.endsWith(u'=') ? QStringList{"parzello", "--join", "a.dd0001", option + real}
                                      : QStringList{"parzello", "--join", "a.dd0001", option, real};
            // One raw entry for each argument, in the same order. The decoded path is cut from the
            // end and the bad bytes take its place, so "--into=" stays in front of them in the
            // second form.
            QList<QByteArray> raw;
            for (const QString& argument : arguments)
                raw << (argument.endsWith(real) ? argument.chopped(real.size()).toUtf8() + bytes
                                                : argument.toUtf8());
            const CommandLine line = readCommandLine(arguments, raw);
            QCOMPARE(line.outcome, Outcome::Fail);
            // The command itself is well formed; the name cannot be used. So the exit class is
            // Failed, not Usage as for wrong options.
            QCOMPARE(line.failCode, int(ExitClass::Failed));
            QVERIFY2(line.text.contains("not valid in this system's character encoding"), qPrintable(line.text));
            // The name that truly holds U+FFFD, as the system passed it.
            QList<QByteArray> realRaw;
            for (const QString& argument : arguments)
                realRaw << argument.toUtf8();
            // Same strings, same folder on disk, only the bytes differ: now the name is accepted.
            // Looking whether the decoded name exists could not tell the two cases apart.
            QCOMPARE(readCommandLine(arguments, realRaw).into, real);
        }
    }

    // Which application main() builds: a QApplication for the window and
    // for Qt's own window options, none for what needs no display.
    void wantsWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("window");
        QTest::newRow("nothing") << QStringList{} << true;
        QTest::newRow("a file") << QStringList{"a.bin"} << true;
        // Options with a single dash such as -platform belong to Qt and are consumed by the
        // application object, so that object has to be the one with a window system.
        QTest::newRow("-platform") << QStringList{"-platform", "offscreen", "a.bin"} << true;
        // On its own --version needs no display, as a row below shows; a window option of Qt
        // beside it decides for the window.
        QTest::newRow("-style= and --version") << QStringList{"-style=fusion", "--version"} << true;
        // After the double dash this is a file name, and a file alone means the window.
        QTest::newRow("a file after --") << QStringList{"--", "-platform"} << true;
        QTest::newRow("--version") << QStringList{"--version"} << false;
        QTest::newRow("--help") << QStringList{"--help"} << false;
        QTest::newRow("split") << QStringList{"--split", "a.bin", "--size", "1K"} << false;
        // The name is the value of --split, so its leading dash must not make it pass for one of
        // Qt's options.
        QTest::newRow("split of a file named like an option")
            << QStringList{"--split", "-data.bin", "--size", "1K"} << false;
        // Lines that end in an error message need no display either, so the message also reaches a
        // user on a plain terminal.
        QTest::newRow("unknown option") << QStringList{"--foo"} << false;
        QTest::newRow("two files") << QStringList{"one", "two"} << false;
        QTest::newRow("an address") << QStringList{"sftp://server/a.bin"} << false;
    }
    void wantsWindow()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, window);
        arguments.prepend(QStringLiteral("parzello"));
        // The slot has the same name as the function under test and hides it inside the class; the
        // leading colons reach the global one.
        QCOMPARE(::wantsWindow(arguments), window);
    }

    // The page, its field and its figures, as the page's own dialog leaves
    // them; a missing file gets the field's notice.
    void openFile_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("relative");
        // Page 0 is for splitting and page 1 for joining. A file that counts as a part leads to
        // page 1, others to page 0.
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("field"); // relative to the folder
        // A size of 0 means nothing could be measured, and then the page's start button must stay
        // disabled.
        QTest::addColumn<qint64>("size");   // source size, or the set's total
        QTest::addColumn<QString>("message"); // how the one message begins; empty for none
        // Markup and a line break are both allowed in a Linux file name. The field must show them
        // unchanged, neither rendered nor cut.
        const QString odd = QStringLiteral("<b>odd\n name<i>");
        const QString missing = QStringLiteral("File does not exist");
        const QString notRegular = QStringLiteral("not a regular file: '");
        QTest::newRow("source") << "a.bin" << false << 0 << "a.bin" << qint64(2500000) << "";
        QTest::newRow("source, relative") << "a.bin" << true << 0 << "a.bin" << qint64(2500000) << "";
        QTest::newRow("first part") << "v.mp4.dd0001" << false << 1 << "v.mp4" << qint64(2500) << "";
        // Whichever part is opened, the field gets the name without the part suffix and the figure
        // is that of the whole set: 1000 + 1000 + 500 = 2500 bytes.
        QTest::newRow("third part, relative") << "v.mp4.dd0003" << true << 1 << "v.mp4" << qint64(2500) << "";
        QTest::newRow("odd source name") << odd << false << 0 << odd << qint64(7) << "";
        QTest::newRow("odd part name") << odd + ".dd0001" << true << 1 << odd << qint64(7) << "";
        QTest::newRow("missing source") << "nothing.bin" << true << 0 << "nothing.bin" << qint64(0) << missing;
        // A missing source still fills its field, in the row above; a missing part leaves the
        // field empty.
        QTest::newRow("missing part") << "w.dd0001" << false << 1 << "" << qint64(0) << missing;
        // Opening a pipe for reading normally waits until something writes to it, so the kind of
        // file has to be found out without that wait.
        QTest::newRow("named pipe") << "pipe" << false << 0 << "pipe" << qint64(0) << notRegular;
        QTest::newRow("named pipe as part") << "pipe.dd0001" << true << 1 << "pipe" << qint64(0) << notRegular;
        QTest::newRow("folder") << "folder" << true << 0 << "folder" << qint64(0) << "opening file";
        // Part numbers begin at 0001, so this is an ordinary file to be split, measured with its
        // own 10 bytes and not with the set beside it.
        QTest::newRow("not a part: number 0000") << "v.mp4.dd0000" << true << 0 << "v.mp4.dd0000" << qint64(10) << "";
        QTest::newRow("not a part: letters") << "v.mp4.ddabcd" << false << 0 << "v.mp4.ddabcd" << qint64(10) << "";
        // The suffix alone does not make a part: a folder goes to the split page, although the
        // pipe with such a name went to the join page.
        QTest::newRow("folder named like a part") << "folder.dd0001" << false << 0 << "folder.dd0001" << qint64(0)
                                                  << "opening file";
    }
    void openFile()
    {
        QFETCH(QString, argument);
        QFETCH(bool, relative);
        QFETCH(int, page);
        QFETCH(QString, field);
        QFETCH(qint64, size);
        QFETCH(QString, message);
        // A named pipe must never hold the window: a hang fails in a child.
        if (ranInChild())
            return;
        QTemporaryDir dir;
        writeRandomFile(dir.filePath("a.bin"), 2500000);
        writeRandomFile(dir.filePath("v.mp4.dd0001"), 1000);
        writeRandomFile(dir.filePath("v.mp4.dd0002"), 1000);
        writeRandomFile(dir.filePath("v.mp4.dd0003"), 500);
        // This file and the next lie beside the set without belonging to it. Counting them would
        // turn the expected 2500 bytes into 2510 or 2520.
        writeRandomFile(dir.filePath("v.mp4.dd0000"), 10);
        writeRandomFile(dir.filePath("v.mp4.ddabcd"), 10);
        writeRandomFile(dir.filePath("<b>odd\n name<i>"), 7);
        writeRandomFile(dir.filePath("<b>odd\n name<i>.dd0001"), 7);
        QVERIFY(makeFifo(dir.filePath("pipe")));
        QVERIFY(makeFifo(dir.filePath("pipe.dd0001")));
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        QVERIFY(QDir(dir.path()).mkdir("folder.dd0001"));
        const QString before = QDir::currentPath();
        // Relative names need the test folder as the current one. For absolute names the root is
        // used instead, so a path wrongly built from the current folder would not be found by
        // luck.
        QDir::setCurrent(relative ? dir.path() : QDir::rootPath());

        Window win("en_US");
        win.w->openFile(relative ? argument : dir.filePath(argument));
        // The folder is put back before the first comparison, because a failed one leaves the
        // function at once. The next rows would otherwise start in a folder already removed.
        QDir::setCurrent(before);

        QCOMPARE(control<QTabWidget>(*win.w, "PageControl1")->currentIndex(), page);
        const char* fieldName = page == 0 ? "EditFNT" : "EditFNK";
        // The field holds the full path even when the argument was relative, so it stays valid now
        // that the current folder has changed back.
        QCOMPARE(win.text(fieldName), field.isEmpty() ? QString() : dir.filePath(field));
        if (page == 0) {
            if (size > 0)
                QCOMPARE(win.text("LabelFS"), sizeText(size, Language::English));
            // Start is offered exactly when the source could be measured. Pipes, folders and
            // missing files leave it disabled.
            QCOMPARE(win.startEnabled(), size > 0);
        } else {
            if (size > 0)
                QVERIFY2(win.text("LabelPRTK").endsWith(". " + sizeText(size, Language::English)),
                         qPrintable(win.text("LabelPRTK")));
            QCOMPARE(control<QToolButton>(*win.w, "ToolButtonGOK")->isEnabled(), size > 0);
        }
        // The texts are compared with an empty list, not counted, so an unexpected message appears
        // in the failure output.
        if (message.isEmpty()) {
            QCOMPARE(win.dialogs->texts(), QStringList{});
        } else {
            QCOMPARE(win.dialogs->messages.size(), 1);
            // Only the beginning is compared, as a message can go on with the file name or the
            // system's own reason.
            QVERIFY2(win.last().message.text.startsWith(message), qPrintable(win.last().message.text));
        }
        if (message == QLatin1String("File does not exist")) {
            QVERIFY(win.last().message.caption.isEmpty());
            // A missing part fills no field: the notice says which name was given.
            QCOMPARE(win.last().message.informative, dir.filePath(argument));
        }
    }

    // `parzello --preset NAME FILE`: the window opens with the file measured
    // and the preset's size chosen, as if picked from the menu.
    void presetForTheWindow()
    {
        QTemporaryDir dir;
        writeRandomFile(dir.filePath("a.bin"), 5000);
        Window win("en_US");
        win.w->openFile(dir.filePath("a.bin"));
        auto* page = win.w->findChild<SplitPage*>();
        QVERIFY(page);
        // The file is opened first, as main's form of the command would need its size measured.
        // Index 0 is the preset that the batch rows call FAT32.
        page->choosePreset(0);
        QCOMPARE(win.text("EditMAX"), QStringLiteral("4,095"));
        // 4095 * 1048576 = 4293918720 bytes are a little under 4 GiB, about 3.999, and rounding to
        // two places shows 4.00.
        QCOMPARE(win.text("LabelPartSizeRead"), "Part size: 4,293,918,720 bytes (4.00 GiB) – preset: FAT32 stick (4095 MB)");
        // The file of 5000 bytes is far smaller than one part, and starting must still be
        // possible.
        QVERIFY(win.startEnabled());
    }

    // The next "..." starts in the opened file's folder, as after choosing it there.
    void dialogStartsBesideOpenedFile()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        // Only part 2 of the set exists. The folder has to be remembered all the same, even though
        // the set is not complete.
        const QString part = dir.filePath("sub/v.dd0002");
        writeRandomFile(part, 10);
        Window win("de_DE");
        win.w->openFile(part);
        control<QPushButton>(*win.w, "ButtonFNK")->click();
        // The click is answered by the fixture's recorder, which notes the request. The count is
        // compared first, so the next line does not read from an empty list.
        QCOMPARE(win.dialogs->fileRequests.size(), 1);
        QCOMPARE(win.dialogs->fileRequests.constFirst().folder, dir.filePath("sub"));
    }
};

// Widgets need a QApplication, which this macro creates; the variant without a GUI would not do
// for the tests that build a Window.
QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
