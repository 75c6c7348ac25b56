/*
 * Builds the information window's text table on the first call and hands out a reference to it. A
 * row holds a section, a key, the German text and then the English one; the long texts are written
 * as lists and pass through lines() to become single strings before they enter the table. The help
 * texts describe part names, options and exit statuses in prose that the compiler cannot check
 * against the program, so a change to any of these has to be repeated here by hand, in both
 * languages.
 */
#include "TextCatalogue.h"

#include <QStringList>

namespace {
// Puts a line break between items and none after the last: {"A", "", "B"} becomes "A\n\nB", so an
// empty item shows as a blank line. Commas decide where an item ends. Two literals with no comma
// between them are merged by the compiler into one item, which is how the long paragraphs are
// wrapped in the source; the blank at the end of the first literal then separates the words. A
// comma added there would break the paragraph, and one left out between items would run two lines
// together.
QString lines(const QStringList& list) { return list.join(u'\n'); }
}

// The information window's table.
const TextCatalogue& infoCatalogue()
{
    using S = Section;
    // A static local is built once, when control first reaches it, and C++ makes other threads
    // wait until that is done. The key alone does not identify a row: Memo1 stands under both
    // Fonts and CharSets, so the section belongs to it. In the rows with lists, the German and
    // English lists have the same items in the same order, 16 each for Memo3.Lines for example; a
    // line added to one needs its counterpart in the other. Qt decodes these literals as UTF-8, so
    // umlauts and ® depend on that encoding.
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
                "Zerlegt eine Datei in mehrere Teile.",
                "Jeder Teil trägt den Namen der Datei mit der Endung '.dd0001', '.dd0002' und so fort.",
                "Die Teile entstehen im Zielordner, den Sie wählen, etwa auf einem USB-Stick; bleibt das Feld "
                "leer, neben der Datei.",
                "Wählen Sie die Datei, den Zielordner und die größte Teilgröße (oder eine Vorgabe).",
                "Klicken Sie 'Start'.",
                "",
                "KLEBEN:",
                "Setzt die Teile wieder zu einer Datei zusammen.",
                "Wählen Sie einen Teil des Satzes (NAME.dd0001); Parzello zeigt die Anzahl der Teile und die "
                "Gesamtgröße an.",
                "Die Datei entsteht im Zielordner, den Sie wählen; bleibt das Feld leer, neben den Teilen.",
                "Klicken Sie 'Start'.",
                "",
                "FEHLT DER LETZTE TEIL?",
                "Fehlt ein Teil mitten im Satz, meldet Parzello ihn. Den letzten Teil dagegen sieht man den übrigen "
                "nicht an: Die Teile sind rohe Stücke, die keine Anzahl tragen. Sind alle Teile genau gleich groß, "
                "kann also der letzte fehlen. Vergleichen Sie Anzahl und Gesamtgröße mit dem Original.",
                "",
                "PRÜFSUMMEN:",
                "Mit 'Prüfsummen-Datei schreiben (SHA-256)' entsteht neben den Teilen NAME.parts.sha256. "
                "Jedes Kleben prüft dann alle Teile und das Ergebnis dagegen und meldet einen fehlenden "
                "letzten Teil; 'Prüfen' prüft den Satz, ohne etwas zu schreiben. Ohne Parzello: "
                "'sha256sum -c --ignore-missing NAME.parts.sha256' im Ordner der Teile."}),
         lines({"CUT:",
                "Cuts a file into several parts.",
                "Each part has the file's name with the extension '.dd0001', '.dd0002' and so on.",
                "The parts are written to the target folder you choose, a USB stick for instance; with the field "
                "left empty, beside the file.",
                "Choose the file, the target folder and the largest part size (or a preset).",
                "Click 'Start'.",
                "",
                "PASTE:",
                "Puts the parts back together into one file.",
                "Choose a part of the set (NAME.dd0001); Parzello shows the number of parts and the total size.",
                "The file is written to the target folder you choose; with the field left empty, beside the parts.",
                "Click 'Start'.",
                "",
                "IS THE LAST PART MISSING?",
                "A part missing in the middle of a set is reported. A missing last part cannot be seen from the "
                "others: the parts are raw pieces and carry no count. So when all parts are exactly the same size, "
                "the last one may be missing. Compare the count and the total size with the original.",
                "",
                "CHECKSUMS:",
                "With 'Write a checksum file (SHA-256)' a split also writes NAME.parts.sha256 beside the parts. "
                "Every paste then checks all parts and the result against it and reports a missing last part; "
                "'Check' checks the set without writing anything. Without Parzello: "
                "'sha256sum -c --ignore-missing NAME.parts.sha256' in the parts' folder."})},
        // One option a line, short enough not to wrap: a wrapped line would
        // break an option at its hyphen.
        {S::MultiLines, "Memo3.Lines",
         lines({"OHNE FENSTER (Skripte, SSH):",
                "parzello --split DATEI --size GRÖSSE [--into ORDNER] [--force] [--checksums]",
                "parzello --join TEIL [--into ORDNER] [--force] [--delete-parts] [--no-verify]",
                "parzello --verify TEIL",
                "--size GRÖSSE: Teile von höchstens GRÖSSE Bytes; K, M, G zählen 1024",
                "--parts N (N gleiche Teile) oder --preset fat32|cd|dvd|mail statt --size",
                "--into ORDNER: dorthin schreiben statt neben Quelle oder Teile",
                "--force: vorhandene Teile oder eine Datei mit dem Namen des Ergebnisses ersetzen",
                "--checksums: eine Prüfsummen-Datei neben die Teile schreiben",
                "--verify: den Satz gegen seine Prüfsummen-Datei prüfen",
                "--delete-parts: die Teile nach erfolgreichem Kleben löschen",
                "--quiet: kein Fortschritt und keine Erfolgsmeldung",
                "Rückgabewert: 0 fertig, 1 fehlgeschlagen oder angehalten, 2 falscher Aufruf, 3 abgelehnt, "
                "bevor etwas geschrieben wurde.",
                "",
                "parzello DATEI öffnet das Fenster mit der Datei; ein Teil (NAME.dd0001) öffnet die Seite 'Kleben'.",
                "parzello --help zeigt alle Optionen, parzello --version die Version."}),
         lines({"WITHOUT THE WINDOW (scripts, SSH):",
                "parzello --split FILE --size SIZE [--into DIR] [--force] [--checksums]",
                "parzello --join PART [--into DIR] [--force] [--delete-parts] [--no-verify]",
                "parzello --verify PART",
                "--size SIZE: parts of at most SIZE bytes; K, M, G count 1024",
                "--parts N (N equal parts) or --preset fat32|cd|dvd|mail instead of --size",
                "--into DIR: write there, not beside the source or the parts",
                "--force: replace existing parts, or a file with the result's name",
                "--checksums: write a checksum file beside the parts",
                "--verify: check the set against its checksum file",
                "--delete-parts: delete the parts after a good paste",
                "--quiet: no progress and no finish line",
                "Exit status: 0 done, 1 failed or stopped, 2 wrong usage, 3 refused before anything was written.",
                "",
                "parzello FILE opens the window with the file; a part (NAME.dd0001) opens the 'Paste' page.",
                "parzello --help shows every option, parzello --version the version."})},
    });
    // The reference stays good after the return because the table is static; with an ordinary
    // local it would dangle. Callers do not own the table and cannot change it through this
    // reference. It is destroyed at program exit, in reverse order of construction: a static
    // object finished before the first call here outlives the table, so its destructor must not
    // use these texts.
    return catalogue;
}
