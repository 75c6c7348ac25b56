/*
 * Turns the program's arguments into one CommandLine value and writes the text of those that end
 * in a message. readCommandLine lets Qt's parser split the arguments, settles help, version and
 * errors itself, and hands --split, --join and --verify to batchLine, which checks the options
 * that go with each. Both resolve names through namedFile, which yields an absolute path or the
 * reason there is none. wantsWindow runs the same reading to learn whether a window is needed, and
 * reportCommandLine prints a Print or Fail result. A wrong combination and an unusable name both
 * give Fail, but with different exit codes.
 */
#include "CommandLine.h"

#include "PartPresets.h"
#include "PartSet.h"
#include "PartSizing.h"
#include "SysFile.h"
#include "Text.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <limits>
#include <optional>

namespace {
// A file named on the command line: its absolute path, or why it cannot be
// opened (a catalogue key; the name follows the text).
struct NamedFile {
    // Empty when problem is set, so callers test problem before they use the path.
    QString path;
    std::optional<Text> problem; // why the name cannot be used
};

#ifndef Q_OS_WIN
// Bytes of a name as the system's encoding reads them; nothing when they are
// not valid in it.
std::optional<QString> decodedName(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end of the bytes an error; otherwise the decoder
    // would hold it back for a next call that never comes.
    QStringDecoder decoder(QStringConverter::System, QStringConverter::Flag::Stateless);
    // The conversion to QString is what runs the decoding, so the type must be spelled out: with
    // auto, hasError below would be asked before anything was decoded.
    QString name = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return name;
}
#endif

// True when a name came from bytes the system's encoding cannot read: it
// holds U+FFFD where they were, and encoded again it names another file.
// Without the program's own bytes (rawArguments empty), only a name that
// no file has is taken as such.
bool misdecoded(const QString& argument, const QList<QByteArray>& rawArguments, const QString& path)
{
    // Bytes that cannot be read leave U+FFFD behind, so a name without it needs no further test.
    if (!argument.contains(QChar::ReplacementCharacter))
        return false;
#ifndef Q_OS_WIN
    if (!rawArguments.isEmpty()) {
        for (const QByteArray& raw : rawArguments) {
            const QString decoded = QFile::decodeName(raw);
            // A name that really holds U+FFFD encodes back to its own bytes, while a misread one
            // does not. The end is compared, not the whole, because the name may be an option's
            // value: in a UTF-8 locale the bytes of "--split=a" followed by 0xFF decode to
            // "--split=a" and U+FFFD, which ends with the value given.
            if (QFile::encodeName(decoded) != raw && decoded.endsWith(argument))
                return true;
        }
        // With the raw bytes at hand their answer is final: a name that truly holds U+FFFD passes
        // even if no such file exists, and is reported as missing later.
        return false;
    }
#else
    Q_UNUSED(rawArguments);
#endif
    return statusOf(path, true).kind == FileKind::Missing;
}

// Takes a plain name or a file: URL. The two are decoded differently: a plain name arrives already
// decoded and is checked by misdecoded, a URL carries its bytes percent-encoded and is decoded
// here.
NamedFile namedFile(const QString& argument, const QList<QByteArray>& rawArguments)
{
    // The "://" is required, so a name with a lone colon, such as "notes:old", stays a plain file
    // name.
    static const QRegularExpression address(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    if (!address.match(argument).hasMatch()) {
        const QString path = QDir::current().absoluteFilePath(argument);
        if (misdecoded(argument, rawArguments, path))
            return {{}, Text::NameNotInEncoding};
        return {path, {}};
    }
    const QUrl url(argument);
    const QString host = url.host();
    if (!url.isValid() || url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0
        || (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0))
        return {{}, Text::OnlyLocalFiles};
#ifdef Q_OS_WIN
    // Names are UTF-16 there, and Qt knows "/C:/..." paths.
    return {QDir::cleanPath(url.toLocalFile()), {}};
#else
    // The path's bytes, decoded as the system decodes file names.
    const std::optional<QString> path =
        decodedName(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
    if (!path)
        return {{}, Text::NameNotInEncoding};
    return {QDir::cleanPath(*path), {}};
#endif
}
}

namespace {
// A name given that cannot be opened: not a usage error, so no pointer to
// the help, and exit code 1.
CommandLine unusableName(CommandLine line, Text problem, const QString& given, Language language)
{
    // line is a copy, so the caller's own line stays as it was.
    line.outcome = CommandLine::Outcome::Fail;
    line.failCode = int(ExitClass::Failed);
    // batchLine has already stored the file when it is the --into folder that fails, so the path
    // is dropped here.
    line.file.clear();
    line.text = QCoreApplication::applicationName() + QStringLiteral(": ") + GetTextOrDefault(problem, language)
                + given + u'\n';
    return line;
}

// The batch forms: which options go with --split and --join is checked
// here, each wrong one named.
template<typename Fail>
CommandLine batchLine(const QCommandLineParser& parser, CommandLine line, Language language,
                      const QList<QByteArray>& rawArguments, const Fail& fail)
{
    const auto text = [language](Text key) { return GetTextOrDefault(key, language); };
    // The caller comes here with at least one of the three forms set, so once more than one is
    // ruled out, neither split nor verify means join.
    const bool split = parser.isSet(QStringLiteral("split"));
    const bool verify = parser.isSet(QStringLiteral("verify"));
    if (int(split) + int(parser.isSet(QStringLiteral("join"))) + int(verify) > 1)
        return fail(text(Text::FormsExcludeEachOther));
    // The file is the value of the form's option, so in "--split a b" the "b" is left over as a
    // positional argument.
    if (!parser.positionalArguments().isEmpty())
        return fail(text(Text::AtMostOneFile));
    const QString given = parser.value(split    ? QStringLiteral("split")
                                       : verify ? QStringLiteral("verify")
                                                : QStringLiteral("join"));
    // Must come before namedFile: an empty name made absolute would be the current folder.
    if (given.isEmpty())
        return fail(text(Text::FileDoesNotExist));
    const NamedFile named = namedFile(given, rawArguments);
    if (named.problem)
        return unusableName(line, *named.problem, given, language);
    line.file = named.path;
    if (parser.isSet(QStringLiteral("into"))) {
        const QString folder = parser.value(QStringLiteral("into"));
        if (folder.isEmpty())
            return fail(text(Text::HelpFolderValue));
        // A folder the system's encoding cannot name is refused as such a
        // file is: its decoded name would be another folder.
        const NamedFile into = namedFile(folder, rawArguments);
        if (into.problem)
            return unusableName(line, *into.problem, folder, language);
        line.into = into.path;
    }
    line.quiet = parser.isSet(QStringLiteral("quiet"));
    // Counts the values given for all three options. Repeats were refused before this call, so
    // each adds at most 1: "--size 1M --parts 3" gives 2, which no form accepts.
    const int sizeChoices = int(parser.values(QStringLiteral("size")).size())
                            + int(parser.values(QStringLiteral("parts")).size())
                            + int(parser.values(QStringLiteral("preset")).size());
    if (verify) {
        line.outcome = CommandLine::Outcome::Verify;
        for (const char* other : {"into", "force", "delete-parts", "no-verify", "checksums"}) {
            // --quiet is not in this list, as it goes with all three forms.
            if (parser.isSet(QLatin1String(other)))
                return fail(text(Text::VerifyTakesOnlyPart) + QStringLiteral("--") + QLatin1String(other));
        }
        if (sizeChoices != 0)
            return fail(text(Text::VerifyTakesOnlyPart) + QStringLiteral("--size, --parts, --preset"));
        return line;
    }
    if (split) {
        line.outcome = CommandLine::Outcome::Split;
        line.checksums = parser.isSet(QStringLiteral("checksums"));
        line.force = parser.isSet(QStringLiteral("force"));
        for (const char* joinOnly : {"delete-parts", "no-verify"}) {
            if (parser.isSet(QLatin1String(joinOnly)))
                return fail(text(Text::OnlyWithJoin) + QStringLiteral("--") + QLatin1String(joinOnly));
        }
        // Covers both errors: 0 leaves the part size unknown, 2 or 3 contradict each other.
        if (sizeChoices != 1)
            return fail(text(Text::SplitNeedsOneSize));
        if (parser.isSet(QStringLiteral("size"))) {
            const std::optional<qint64> size = readBatchSize(parser.value(QStringLiteral("size")));
            if (!size)
                return fail(text(Text::InvalidSize) + parser.value(QStringLiteral("size")));
            line.partSize = *size;
        } else if (parser.isSet(QStringLiteral("parts"))) {
            bool ok = false;
            line.equalParts = parser.value(QStringLiteral("parts")).toLongLong(&ok);
            // ok is false for text that is no number and for one beyond 64 bits; zero, negative
            // and too large counts are caught by the range.
            if (!ok || line.equalParts < 1 || line.equalParts > MaxPartCount)
                return fail(text(Text::InvalidPartCount) + parser.value(QStringLiteral("parts")));
        } else {
            // The index is valid here: exactly one size choice was given and it is neither --size
            // nor --parts, and readCommandLine has already refused an unknown preset name. A
            // megabyte is 1024 * 1024 bytes, as for the suffix M.
            line.partSize = PartPresets[line.preset].megabytes * 1048576;
        }
        return line;
    }
    line.outcome = CommandLine::Outcome::Join;
    if (sizeChoices != 0)
        return fail(text(Text::JoinTakesNoSize));
    if (parser.isSet(QStringLiteral("checksums")))
        return fail(text(Text::OnlyWithSplit) + QStringLiteral("--checksums"));
    line.noVerify = parser.isSet(QStringLiteral("no-verify"));
    line.force = parser.isSet(QStringLiteral("force"));
    line.deleteParts = parser.isSet(QStringLiteral("delete-parts"));
    return line;
}
}

// Works in stages, each returning as soon as it settles the line: parser errors, help and version,
// repeated options, the preset's name, the batch forms, and last the window with its file. An
// earlier stage hides the errors of a later one, so "--help --size 1M" prints the help although
// --size without --split is refused.
CommandLine readCommandLine(const QStringList& arguments, const QList<QByteArray>& rawArguments)
{
    const Language language = startupLanguage(QLocale());
    // Qt's parser texts ("Usage:", "Displays version information.", its
    // errors) come from Qt's translation, installed only while reading.
    QTranslator qtTexts;
    // Must be done before the parser's options are added, as their help texts are translated at
    // that moment. The translator is a local, and its destructor removes it from the application
    // on every return.
    if (language == Language::German && QCoreApplication::instance()
        && qtTexts.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);

    QCommandLineParser parser;
    parser.setApplicationDescription(GetTextOrDefault(Text::HelpDescription, language));
    parser.addHelpOption();
    parser.addVersionOption();
    const QString fileName = GetTextOrDefault(Text::HelpFileValue, language);
    parser.addPositionalArgument(fileName, GetTextOrDefault(Text::HelpFile, language),
                                 u'[' + fileName + u']');
    const auto text = [language](Text key) { return GetTextOrDefault(key, language); };
    // An option with a third argument takes a value, and the parser reports an error when it is
    // missing; those without one are plain switches.
    const QCommandLineOption splitOption(QStringLiteral("split"), text(Text::HelpSplit), fileName);
    const QCommandLineOption joinOption(QStringLiteral("join"), text(Text::HelpJoin), text(Text::HelpPartValue));
    const QCommandLineOption sizeOption(QStringLiteral("size"), text(Text::HelpSize), text(Text::HelpSizeValue));
    const QCommandLineOption partsOption(QStringLiteral("parts"), text(Text::HelpParts), QStringLiteral("N"));
    const QCommandLineOption presetOption(QStringLiteral("preset"), text(Text::HelpPreset), text(Text::HelpPresetValue));
    const QCommandLineOption intoOption(QStringLiteral("into"), text(Text::HelpTarget), text(Text::HelpFolderValue));
    const QCommandLineOption forceOption(QStringLiteral("force"), text(Text::HelpForce));
    const QCommandLineOption deleteOption(QStringLiteral("delete-parts"), text(Text::HelpDeleteParts));
    const QCommandLineOption quietOption(QStringLiteral("quiet"), text(Text::HelpQuiet));
    const QCommandLineOption checksumsOption(QStringLiteral("checksums"), text(Text::HelpChecksums));
    const QCommandLineOption verifyOption(QStringLiteral("verify"), text(Text::HelpVerify), text(Text::HelpPartValue));
    const QCommandLineOption noVerifyOption(QStringLiteral("no-verify"), text(Text::HelpNoVerify));
    parser.addOptions({splitOption, joinOption, sizeOption, partsOption, presetOption, intoOption, forceOption,
                       deleteOption, quietOption, checksumsOption, verifyOption, noVerifyOption});

    // Starts as OpenWindow, so a line returned with nothing but a preset or a file set opens the
    // window.
    CommandLine line;
    // A usage error is one line and where to read more, as the help would
    // bury the line that says what was wrong.
    const QString program = arguments.isEmpty() ? QString() : QFileInfo(arguments.constFirst()).fileName();
    // Captures line by reference, so a failure keeps what was stored before it, such as
    // unknownOptions. batchLine fills a copy, so the file and folder it set are not in the line
    // this returns. failCode keeps its default, the usage error.
    const auto fail = [&](const QString& error) {
        line.outcome = CommandLine::Outcome::Fail;
        line.text = QCoreApplication::applicationName() + QStringLiteral(": ") + error + u'\n'
                    + text(Text::TryHelp).arg(program.isEmpty() ? QStringLiteral("parzello") : program) + u'\n';
        return line;
    };
    // -platform is the option "platform", not the letters p, l, a, ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // parse only reports an error, where process would print it and end the program; it also works
    // without an application, which wantsWindow relies on.
    if (!parser.parse(arguments)) {
        line.unknownOptions = parser.unknownOptionNames();
        return fail(parser.errorText());
    }
    // Only Qt knows its own options' help: it prints that and ends the program.
    if (parser.isSet(QStringLiteral("help-all"))) {
        if (QCoreApplication::instance())
            parser.process(arguments);
        line.outcome = CommandLine::Outcome::Print;
        return line;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        line.outcome = CommandLine::Outcome::Print;
        line.text = parser.helpText();
        return line;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        line.outcome = CommandLine::Outcome::Print;
        line.text = QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion() + u'\n';
        return line;
    }
    // Each option says one thing: a second one would silently win.
    for (const QCommandLineOption* once : {&splitOption, &joinOption, &sizeOption, &partsOption, &presetOption,
                                           &intoOption, &verifyOption}) {
        // values holds one entry for each time the option was given. The switches are left out of
        // the list, as giving one twice changes nothing.
        if (parser.values(*once).size() > 1)
            return fail(text(Text::GivenMoreThanOnce) + QStringLiteral("--") + once->names().constFirst());
    }
    if (parser.isSet(presetOption)) {
        line.preset = presetByName(parser.value(presetOption));
        // Refused here for every form, since a split later uses the number as an index.
        if (line.preset < 0)
            return fail(text(Text::UnknownPreset) + parser.value(presetOption));
    }
    const bool split = parser.isSet(splitOption);
    const bool join = parser.isSet(joinOption);
    // Has to come before the loop below, which refuses the very options that the batch forms take.
    if (split || join || parser.isSet(verifyOption))
        return batchLine(parser, line, language, rawArguments, fail);
    // --preset is missing from this list because the window accepts it too.
    for (const QCommandLineOption* batchOnly : {&sizeOption, &partsOption, &intoOption, &forceOption, &deleteOption,
                                                &quietOption, &checksumsOption, &noVerifyOption}) {
        if (parser.isSet(*batchOnly))
            return fail(text(Text::OnlyWithSplitOrJoin) + QStringLiteral("--") + batchOnly->names().constFirst());
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return fail(GetTextOrDefault(Text::AtMostOneFile, language));
    // An empty argument names no file: the window opens as without one.
    if (files.isEmpty() || files.constFirst().isEmpty())
        return line;
    const NamedFile named = namedFile(files.constFirst(), rawArguments);
    if (named.problem)
        return unusableName(line, *named.problem, files.constFirst(), language);
    line.file = named.path;
    return line;
}

bool wantsWindow(const QStringList& arguments, const QList<QByteArray>& rawArguments)
{
    const CommandLine line = readCommandLine(arguments, rawArguments);
    // The parser gives unknown names without their dashes, so the arguments are searched for how
    // they were written. "-platform" and "-platform=xcb" match; "--platform" does not, nor does a
    // longer name such as "-platforms".
    const auto writtenWithOneDash = [&arguments](const QString& name) {
        const QString option = u'-' + name;
        return std::any_of(arguments.cbegin(), arguments.cend(), [&option](const QString& argument) {
            return argument == option || argument.startsWith(option + u'=');
        });
    };
    return line.outcome == CommandLine::Outcome::OpenWindow
           || std::any_of(line.unknownOptions.cbegin(), line.unknownOptions.cend(), writtenWithOneDash);
}

bool isBatch(const CommandLine& line)
{
    return line.outcome == CommandLine::Outcome::Split || line.outcome == CommandLine::Outcome::Join
           || line.outcome == CommandLine::Outcome::Verify;
}

int reportCommandLine(const CommandLine& line)
{
    const bool failed = line.outcome == CommandLine::Outcome::Fail;
    std::FILE* stream = failed ? stderr : stdout;
    // The text already ends its lines itself, so no newline is added.
    const bool written = std::fputs(line.text.toLocal8Bit().constData(), stream) >= 0;
    // Help or version that did not reach a full disk or a closed pipe failed.
    if ((std::fflush(stream) != 0 || !written) && !failed)
        return int(ExitClass::Failed);
    // A Fail keeps its own code even if its message could not be written.
    return failed ? line.failCode : int(ExitClass::Done);
}

std::optional<qint64> readBatchSize(const QString& text)
{
    // Up to 19 digits, the length of the largest 64-bit signed value. Signs, spaces and fractions
    // do not match.
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,19})([KMGkmg]?)$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 number = match.captured(1).toLongLong(&ok);
    const QString unit = match.captured(2).toUpper();
    const int shift = unit == u"K" ? 10 : unit == u"M" ? 20 : unit == u"G" ? 30 : 0;
    // Compared before shifting, as the shifted number could overflow. For G the limit is
    // 8589934591, so "8589934592G" is refused. ok is false for 19 digits beyond the range, such as
    // "9999999999999999999".
    if (!ok || number < 1 || number > (std::numeric_limits<qint64>::max() >> shift))
        return std::nullopt;
    // "2M" gives 2 << 20, which is 2097152; without a unit the shift is 0 and the number stays as
    // bytes.
    return number << shift;
}

