/*
 * Finds a text by a linear scan in which the first row matching section and key decides, so a
 * later row with the same key is never reached.
 */
#include "TextCatalogue.h"

#include <QLocale>

QString TextCatalogue::text(Section section, const QString& key, Language language) const
{
    for (const CatalogueRow& row : m_rows) {
        if (row.section != section || row.key.compare(key, Qt::CaseInsensitive) != 0)
            continue;
        if (language == Language::English && !row.english.isEmpty())
            return row.english;
        return row.german;
    }
    return {};
}

QString GetTextOrDefault(const QString& key, Language language)
{
    return mainCatalogue().text(Section::Strings, key, language);
}

Language startupLanguage(const QLocale& locale)
{
    return locale.language() == QLocale::English ? Language::English : Language::German;
}

void LanguageDispatcher::setActiveLanguage(Language language)
{
    // Choosing the language already in force emits nothing: picking German at start-up gives no
    // signal, so first-time set-up cannot wait for one.
    if (language == m_active)
        return;
    m_active = language;
    emit languageChanged(language);
}
