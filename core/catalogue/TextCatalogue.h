#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QLocale;

enum class Language { German = 1, English = 2 };

// The sections of a window's text table. Captions, hints, fonts, multi-line
// lists and other string properties are applied to controls by name; strings
// are fetched by key from code; dialog captions label message-box buttons.
enum class Section { Captions, Hints, Fonts, MultiLines, DlgsCaptions, Strings, OtherStrings, CharSets };

struct CatalogueRow {
    Section section;
    QString key;
    QString german;
    QString english; // empty: no text in English, the property keeps its value
};

class TextCatalogue {
public:
    explicit TextCatalogue(QList<CatalogueRow> rows) : m_rows(std::move(rows)) {}

    const QList<CatalogueRow>& rows() const { return m_rows; }

    // The cell of the given language, or the German one where that is empty.
    // Keys are compared without regard to case; an unknown key gives "".
    QString text(Section section, const QString& key, Language language) const;

private:
    QList<CatalogueRow> m_rows;
};

const TextCatalogue& mainCatalogue();
const TextCatalogue& infoCatalogue();

// Texts that code composes into messages and labels (IDS_…).
QString GetTextOrDefault(const QString& key, Language language);

// English exactly when the locale's language is English; every other gets German.
Language startupLanguage(const QLocale& locale);

// Holds the active language for all windows; they re-apply their tables when
// it changes. German is in force until the start-up choice is made.
class LanguageDispatcher : public QObject {
    Q_OBJECT
public:
    Language activeLanguage() const { return m_active; }
    void setActiveLanguage(Language language);

signals:
    void languageChanged(Language language);

private:
    Language m_active = Language::German;
};
