#include "CommandLine.h"

#include "TextCatalogue.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <optional>

namespace {
// A file named on the command line: its absolute path, or why it cannot be
// opened (a catalogue key; the name follows the text).
struct NamedFile {
    QString path;
    QString errorKey;
};

#ifndef Q_OS_WIN
// Bytes of a name as the system's encoding reads them; nothing when they are
// not valid in it.
std::optional<QString> decodedName(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringConverter::System, QStringConverter::Flag::Stateless);
    QString name = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return name;
}
#endif

NamedFile namedFile(const QString& argument)
{
    static const QRegularExpression address(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    if (!address.match(argument).hasMatch()) {
        const QString path = QDir::current().absoluteFilePath(argument);
        // The system's bytes were decoded before we see them: one that was
        // not valid came as U+FFFD, and no file has the name shown.
        if (argument.contains(QChar::ReplacementCharacter) && !QFileInfo::exists(path))
            return {{}, QStringLiteral("IDS_74")};
        return {path, {}};
    }
    const QUrl url(argument);
    const QString host = url.host();
    if (!url.isValid() || url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0
        || (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0))
        return {{}, QStringLiteral("IDS_75")};
#ifdef Q_OS_WIN
    // Names are UTF-16 there, and Qt knows "/C:/..." paths.
    return {QDir::cleanPath(url.toLocalFile()), {}};
#else
    // The path's bytes, decoded as the system decodes file names.
    const std::optional<QString> path =
        decodedName(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
    if (!path)
        return {{}, QStringLiteral("IDS_74")};
    return {QDir::cleanPath(*path), {}};
#endif
}
}

CommandLine readCommandLine(const QStringList& arguments)
{
    const Language language = startupLanguage(QLocale());
    // Qt's parser texts ("Usage:", "Displays version information.", its
    // errors) come from Qt's translation, installed only while reading.
    QTranslator qtTexts;
    if (language == Language::German
        && qtTexts.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);

    QCommandLineParser parser;
    parser.setApplicationDescription(GetTextOrDefault(QStringLiteral("IDS_70"), language));
    parser.addHelpOption();
    parser.addVersionOption();
    const QString fileName = GetTextOrDefault(QStringLiteral("IDS_73"), language);
    parser.addPositionalArgument(fileName, GetTextOrDefault(QStringLiteral("IDS_71"), language),
                                 u'[' + fileName + u']');

    CommandLine line;
    const auto fail = [&](const QString& error) {
        line.outcome = CommandLine::Outcome::Fail;
        line.text = QCoreApplication::applicationName() + QStringLiteral(": ") + error + u'\n' + parser.helpText();
        return line;
    };
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    // Only Qt knows its own options' help: it prints that and ends the program.
    if (parser.isSet(QStringLiteral("help-all")))
        parser.process(arguments);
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
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return fail(GetTextOrDefault(QStringLiteral("IDS_72"), language));
    // An empty argument names no file: the window opens as without one.
    if (files.isEmpty() || files.constFirst().isEmpty())
        return line;
    const NamedFile named = namedFile(files.constFirst());
    if (!named.errorKey.isEmpty()) {
        line.outcome = CommandLine::Outcome::Fail;
        line.text = QCoreApplication::applicationName() + QStringLiteral(": ")
                    + GetTextOrDefault(named.errorKey, language) + files.constFirst() + u'\n';
        return line;
    }
    line.file = named.path;
    return line;
}

bool hasQtWindowOptions(const QStringList& arguments)
{
    // The options QGuiApplication and QApplication take out of the arguments.
    static const QStringList qtOptions = {
        QStringLiteral("platform"),      QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"),        QStringLiteral("qwindowgeometry"),    QStringLiteral("qwindowicon"),
        QStringLiteral("qwindowtitle"),  QStringLiteral("reverse"),            QStringLiteral("session"),
        QStringLiteral("display"),       QStringLiteral("name"),               QStringLiteral("title"),
        QStringLiteral("visual"),        QStringLiteral("ncols"),              QStringLiteral("cmap"),
        QStringLiteral("nograb"),        QStringLiteral("dograb"),             QStringLiteral("style"),
        QStringLiteral("stylesheet"),    QStringLiteral("widgetcount"),        QStringLiteral("qmljsdebugger"),
    };
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--"))
            return false;
        if (!argument.startsWith(u'-'))
            continue;
        QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        name = name.section(u'=', 0, 0);
        if (qtOptions.contains(name))
            return true;
    }
    return false;
}

int reportCommandLine(const CommandLine& line)
{
    const bool failed = line.outcome == CommandLine::Outcome::Fail;
    std::fputs(line.text.toLocal8Bit().constData(), failed ? stderr : stdout);
    std::fflush(failed ? stderr : stdout);
    return failed ? 1 : 0;
}
