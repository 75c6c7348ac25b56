/*
 * Builds the table of German and English texts for the information window and hands out one
 * shared, constant instance of it. A row holds its section, a key, the German text and then the
 * English one. Short values stand in the row itself, while the long memo texts go through a helper
 * that turns a list of lines into a single string. The table is filled on the first call and only
 * read after that, so callers need no set-up step before they ask for it.
 */
#include "TextCatalogue.h"

#include <QStringList>

namespace {
// Puts a line feed between the items and none after the last, so {"a", "", "b"} becomes "a\n\nb"
// and an empty item shows as a blank line. The list is built from narrow literals, which QString
// decodes as UTF-8, so this source must stay saved as UTF-8 or the umlauts break.
QString lines(const QStringList& list) { return list.join(u'\n'); }
}

// The information window's table.
const TextCatalogue& infoCatalogue()
{
    using S = Section;
    // In the memo lists a comma ends a line of text. Two literals with no comma between them are
    // joined by the compiler into one long line, as in the sentence about 'cat NAME.dd* > NAME',
    // which is why the first of such a pair ends in a space. A comma lost elsewhere would silently
    // merge two lines. Button captions, part names and command options are quoted as plain words,
    // so a change to one of them must be repeated here in both languages.
    static const TextCatalogue catalogue({
        {S::Captions, "TFormInfo", "Programm-Informationen", "Program Information"},
        {S::Captions, "Label1", "®", ""},
        {S::Fonts, "Memo1", "Arial", "Arial"},
        {S::Fonts, "Memo2", "Arial", "Arial"},
        {S::CharSets, "Memo1", "ANSI_CHARSET", "ANSI_CHARSET"},
        {S::CharSets, "Memo2", "ANSI_CHARSET", "ANSI_CHARSET"},
        {S::Strings, "IDS_0", "Parzello", ""},
        {S::MultiLines, "Memo1.Lines",
         lines({"Parzello zerlegt Dateien und setzt sie wieder zusammen.",
                "",
                "Die Teile sind schlichte, aufeinanderfolgende Stücke der Datei, ohne Kopf und ohne Endmarke. "
                "Darum setzt auch 'cat NAME.dd* > NAME' einen Satz ohne Parzello wieder zusammen.",
                "",
                "Die Anwendung erfolgt auf eigene Gefahr."}),
         lines({"Parzello cuts files into parts and puts them together again.",
                "",
                "The parts are plain consecutive pieces of the file, with no header and no end marker. "
                "So 'cat NAME.dd* > NAME' also joins a set without Parzello.",
                "",
                "Use at your own risk."})},
        {S::MultiLines, "Memo2.Lines",
         lines({"SCHNEIDEN:",
                "Zerlegt eine Datei in mehrere Teildateien.",
                "Jede Teildatei trägt den Namen der Quelldatei mit der Endung '.dd0001', '.dd0002' und so fort.",
                "Die Teildateien entstehen im gleichen Ordner wie die Quelldatei.",
                "Wählen Sie die Quelldatei und die maximale Größe der Teildateien (oder eine Vorgabe).",
                "Klicken Sie 'Start'.",
                "",
                "KLEBEN:",
                "Fügt die Teildateien wieder zu einer Datei zusammen.",
                "Die Ergebnisdatei entsteht im gleichen Ordner wie die Teildateien.",
                "Wählen Sie die erste Teildatei (NAME.dd0001) aus.",
                "Parzello zeigt die Anzahl der Teildateien und die Gesamtgröße an.",
                "Klicken Sie 'Start'.",
                "",
                "Fehlt ein Teil mitten im Satz, meldet Parzello ihn. Fehlt dagegen der LETZTE Teil, ist das den "
                "übrigen nicht anzusehen, denn das Format hat keine Endmarke: Vergleichen Sie Anzahl und "
                "Gesamtgröße mit dem Original.",
                "",
                "PRÜFSUMMEN:",
                "Mit 'Prüfsummen-Datei schreiben (SHA-256)' entsteht neben den Teilen NAME.parts.sha256. "
                "Jedes Kleben prüft dann alle Teile und das Ergebnis dagegen und meldet einen fehlenden "
                "letzten Teil; 'Prüfen' prüft den Satz, ohne etwas zu schreiben. Ohne Parzello: "
                "'sha256sum -c --ignore-missing NAME.parts.sha256' im Ordner der Teile."}),
         lines({"CUT:",
                "Cuts the chosen file into several smaller files.",
                "Each of them has the name of the source file with the extension '.dd0001', '.dd0002' and so on.",
                "They are created in the same folder as the source file.",
                "Choose the source file and the maximum size of the parts (or a preset).",
                "Click 'Start'.",
                "",
                "PASTE:",
                "Puts the parts back together into one file.",
                "The resulting file is created in the same folder as the parts.",
                "Choose the first part (NAME.dd0001).",
                "Parzello shows the number of parts and the resulting file size.",
                "Click 'Start'.",
                "",
                "A part missing in the middle of a set is reported. A missing LAST part cannot be seen from the "
                "others, as the format has no end marker: compare the count and the total size with the original.",
                "",
                "CHECKSUMS:",
                "With 'Write a checksum file (SHA-256)' a split also writes NAME.parts.sha256 beside the parts. "
                "Every paste then checks all parts and the result against it and reports a missing last part; "
                "'Check' checks the set without writing anything. Without Parzello: "
                "'sha256sum -c --ignore-missing NAME.parts.sha256' in the parts' folder."})},
        {S::MultiLines, "Memo3.Lines",
         lines({"Installation unter Linux:",
                "Das Debian-Paket installieren: sudo apt install ./parzello_VERSION_ARCH.deb",
                "Parzello steht dann im Anwendungsmenü; entfernen mit: sudo apt remove parzello",
                "",
                "Befehlszeile: parzello [DATEI]",
                "öffnet das Fenster mit der Datei; ein Teil (NAME.dd0001) öffnet die Seite 'Kleben'.",
                "parzello --help zeigt die Hilfe, parzello --version die Version."}),
         lines({"Installing on Linux:",
                "Install the Debian package: sudo apt install ./parzello_VERSION_ARCH.deb",
                "Parzello is then in the applications menu; remove it with: sudo apt remove parzello",
                "",
                "Command line: parzello [FILE]",
                "opens the window with the file; a part (NAME.dd0001) opens the 'Paste' page.",
                "parzello --help shows the help, parzello --version the version."})},
    });
    // The static local is constructed once, even when several threads make the first call
    // together, and lives until the program ends. The reference therefore stays valid for callers
    // that keep it, and later calls cost no rebuilding.
    return catalogue;
}
