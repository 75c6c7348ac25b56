/*
 * Builds one fixed table of window texts and hands the same object to whoever asks. A row gives a
 * section, a key, the German text and then the English one, so the order of the two last columns
 * decides which language is shown. A key alone does not identify a row: Memo1 stands under both
 * Fonts and CharSets with different values. Multi-line texts are written as lists, one string per
 * line, and pass through a small helper that turns them into a single string before the table
 * takes them.
 */
#include "TextCatalogue.h"

#include <QStringList>

namespace {
// Puts a newline between entries and none after the last, so an empty entry in the middle gives a
// blank line: "a", "", "b" becomes "a\n\nb". An empty entry at the end leaves the text ending in a
// newline, as in the German Memo2.Lines; its English text ends with two.
QString lines(const QStringList& list) { return list.join(u'\n'); }
}

// The information window's table; the memo texts keep their trailing blanks.
const TextCatalogue& infoCatalogue()
{
    using S = Section;
    // Built on the first call and kept for later ones; C++ runs this initialisation once even when
    // several threads arrive together. The two languages need not have the same number of lines,
    // since each list is joined on its own.
    static const TextCatalogue catalogue({
        {S::Captions, "TFormInfo", "Programm-Informationen", "Program Informations"},
        {S::Captions, "Label1", "®", ""},
        {S::Fonts, "Memo1", "Arial", "Arial"},
        {S::Fonts, "Memo2", "Arial", "Arial"},
        {S::CharSets, "Memo1", "ANSI_CHARSET", "ANSI_CHARSET"},
        {S::CharSets, "Memo2", "ANSI_CHARSET", "ANSI_CHARSET"},
        {S::Strings, "IDS_0", "Parzello", ""},
        {S::MultiLines, "Memo1.Lines",
         lines({"Parzello zerlegt Dateien und setzt sie wieder zusammen.",
                "",
                "Parzello ist kompatibel zum Linux-/Unix-Programm 'dd'.",
                "Die Anwendung erfolgt auf eigene Gefahr.",
                "Fehlermeldungen und Verbesserungsvorschläge bitte an:"}),
         lines({"Parzello cuts files into parts and puts them together again.",
                "",
                "Parzello is compatible with the Linux programs 'dd' and 'cat'.",
                "Usage is at own risk.",
                "Please send error reports and suggestions for improvement to:"})},
        {S::MultiLines, "Memo2.Lines",
         lines({"SCHNEIDEN:",
                "Zerlegt eine Datei in mehrere Teildateien.",
                "Jede Teildatei hat den gleichen Namen wie die Quelldatei. ",
                "Es wird jeweils die Endung '.ddnnnn' angehängt.",
                "Die Teildateien befinden sich im gleichen Ordner wie die Quelldatei.",
                "Wählen Sie den Namen der Quelldatei und die maximale Größe der Teildateien.",
                "Klicken Sie 'Start'.",
                "",
                "KLEBEN:",
                "Fügt DD-Teildateien zusammen. ",
                "Die Ergebnisdatei liegt im gleichen Ordner wie die Teildateien.",
                "Wählen Sie eine der angebotenen Teildateien aus.",
                "Parzello zeigt die Anzahl der Teildateien und die Gesamtgröße an.",
                "Klicken sie Start.",
                ""}),
         lines({"CUT:",
                "Cuts the selected file into several smaller files.",
                "Each of these files has the same name as the source file.",
                "The extension of the resulting files is '.ddnnnn'.",
                "The resulting files are created in the same directory as the source file.",
                "Choose the name of the source file and the maxmium size of the resulting files.",
                "Click 'Start'.",
                "",
                "",
                "PASTE:",
                "Pastes the DD files together.",
                "The resulting file is created in the same directory as the DD files.",
                "Choose one of the DD files offered.",
                "Parzello shows the number of DD files and the resulting file size.",
                "Click 'Start'.",
                "",
                ""})},
        {S::MultiLines, "Memo3.Lines",
         lines({"Installation / Deinstallation:",
                "Zum Installieren Parzello.exe in einen Ordner kopieren und dort starten. Bei Bedarf eine ",
                "Verknüpfung auf den Bildschirm ziehen.",
                "Da Parzello keine Einträge in Systemordner oder die Registrierung vornimmt, ist auch ",
                "keine Deinstallation notwendig. Zum Desinstallieren einfach die Datei Parzello.exe ",
                "löschen. "}),
         lines({"Installation / Deinstallation:",
                "To install Parzello copy Parzello.exe into a directory of your choice and start it from there. Draw a link to the desktop if you like.",
                "Because Parzello makes no entries into system directories or the registry, there is no specific deinstallation routine.",
                "To deinstall simply delete Parzello.exe."})},
    });
    // The caller gets a reference to the static table and does not own it.
    return catalogue;
}
