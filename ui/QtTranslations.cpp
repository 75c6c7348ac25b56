/*
 * Installs or removes one QTranslator to match the language; a static pointer is set only while it
 * is installed, so asking again for the active language changes nothing.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

void installQtTranslation(Language language)
{
    static QTranslator* german = nullptr;
    if (language == Language::German && !german) {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(translator);
            german = translator;
        } else {
            // german stays null, so the next call for German tries to load again.
            delete translator;
        }
    } else if (language == Language::English && german) {
        QCoreApplication::removeTranslator(german);
        delete german;
        german = nullptr;
    }
}
