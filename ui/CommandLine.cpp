#include "CommandLine.h"

#include "TextCatalogue.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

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
    if (!files.isEmpty() && !files.constFirst().isEmpty())
        line.file = QDir::current().absoluteFilePath(files.constFirst());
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
