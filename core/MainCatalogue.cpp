/*
 * Builds one constant table of interface texts on the first call and hands the same object by
 * reference to each caller. A row gives the section, the key, the German text and the English
 * text, in that order. A key is unique only within its section: ButtonFNT has a row under Captions
 * and another under Hints, and TFormMain appears under Captions, Fonts and CharSets, so a text has
 * to be looked up by both. Besides whole sentences, the Strings section holds fragments that get
 * joined with names and numbers at run time.
 */
#include "TextCatalogue.h"

// The main window's table. Leading and trailing blanks are part of the texts.
// Multi-line lists hold one item a line.
const TextCatalogue& mainCatalogue()
{
    using S = Section;
    // Some rows are tied to code elsewhere and must change with it. The items of ComboBoxBYTE
    // stand in the order of UnitFactor, so Bytes is index 0, kB 1 and MB 2; swapping two would
    // scale the size field wrongly. IDS_38 spells out MaxPartCount as 9999. The pattern in IDS_24,
    // after the bar, is the ending partFileName gives to number 1. Texts such as IDS_35 end in an
    // opening quote and leave the file name and the closing quote to the code that joins them. An
    // ampersand marks the access key, so it belongs to the text.
    static const TextCatalogue catalogue({
        {S::Captions, "TFormMain", "Parzello V2.0", ""},
        {S::Captions, "TabSheet1", "Schneiden", "Cut"},
        {S::Captions, "LabelFNT", "zu teilende Datei", "file to cut"},
        {S::Captions, "LabelMAX", "max. Dateigröße", "max. file size"},
        {S::Captions, "ButtonFNT", "...", ""},
        {S::Captions, "TabSheet2", "Kleben", "Paste"},
        {S::Captions, "Label1", "zu klebende Datei", "file to paste"},
        {S::Captions, "ButtonFNK", "...", ""},
        {S::Captions, "ToolBar1", "ToolBar1", ""},
        {S::Captions, "ToolButtonEND", "S&chließen", "&Close"},
        {S::Captions, "ToolButtonGOS", "&Start", "&Start"},
        {S::Captions, "ToolButtonGOK", "&Start", "&Start"},
        {S::Captions, "ToolButton1", "&Info", ""},
        {S::Captions, "ToolButtonSTOP", "S&topp", "S&top"},

        {S::Hints, "ButtonFNT", "Datei auswählen", "select file"},
        {S::Hints, "ButtonFNK", "Datei auswählen", "select file"},
        {S::MultiLines, "ComboBoxBYTE.Items", "Bytes\nkB\nMB", ""},
        {S::OtherStrings, "OpenDialogFNT.Title", "Datei auswählen", "Sect file"},
        {S::Fonts, "TFormMain", "MS Sans Serif", ""},
        {S::Fonts, "EditFNT", "MS Sans Serif", ""},
        {S::Fonts, "EditFNK", "MS Sans Serif", ""},
        {S::CharSets, "TFormMain", "DEFAULT_CHARSET", ""},
        {S::CharSets, "EditFNT", "DEFAULT_CHARSET", ""},
        {S::CharSets, "EditFNK", "DEFAULT_CHARSET", ""},

        {S::DlgsCaptions, "Warning", "Warnung", "Warning"},
        {S::DlgsCaptions, "Error", "Fehler", "Error"},
        {S::DlgsCaptions, "Information", "Informationen", "Informations"},
        {S::DlgsCaptions, "Confirm", "Bestätigen", "Confirm"},
        {S::DlgsCaptions, "Yes", "&Ja", "&Yes"},
        {S::DlgsCaptions, "No", "&Nein", "&No"},
        {S::DlgsCaptions, "OK", "OK", "OK"},
        {S::DlgsCaptions, "Cancel", "Abbrechen", "Cancel"},
        {S::DlgsCaptions, "Abort", "&Abbrechen", "&Abort"},
        {S::DlgsCaptions, "Retry", "&Wiederholen", "&Retry"},
        {S::DlgsCaptions, "Ignore", "&Ignorieren", "&Ignore"},
        {S::DlgsCaptions, "All", "&Alle", "&All"},
        {S::DlgsCaptions, "No To All", "&Alle Nein", "No To All"},
        {S::DlgsCaptions, "Yes To All", "A&lle Ja", "Yes To All"},
        {S::DlgsCaptions, "Help", "&Hilfe", "Help"},

        {S::Strings, "IDS_0", "Die Datei existiert nicht", "File does not exists"},
        {S::Strings, "IDS_1", "Überschreiben?", "overwrite?"},
        {S::Strings, "IDS_2", "beim Öffnen der Datei", "opening file "},
        {S::Strings, "IDS_3", "Fehler ", "Error"},
        {S::Strings, "IDS_4", "Zieldatei existert bereits", "Source file already exists"},
        {S::Strings, "IDS_5", " Bytes", ""},
        {S::Strings, "IDS_7", " Dateien", " files"},
        {S::Strings, "IDS_13", "beim Löschen vorhandener Ergebnisdateien", "deleting existing result files"},
        {S::Strings, "IDS_14", "FEHLER", "ERROR"},
        {S::Strings, "IDS_18", "Anlegen der Datei '", "creating file '"},
        {S::Strings, "IDS_20", "Schreiben der Datei '", "writing file '"},
        {S::Strings, "IDS_22", "Bearbeitung abgebrochen", "processing aborted"},
        {S::Strings, "IDS_23", "Bearbeitung beendet", "processing finished"},
        {S::Strings, "IDS_24", "DD-Dateien|*.dd0001", "DD files|*.dd0001"},
        {S::Strings, "IDS_26", " Dateien. ", " Files."},
        {S::Strings, "IDS_28", "Bytes", ""},
        {S::Strings, "IDS_30", "beim Anlegen der Datei '", "creating file '"},
        {S::Strings, "IDS_35", "beim Öffnen der Datei '", "opening file '"},
        {S::Strings, "IDS_37", "angelegt", "created"},
        {S::Strings, "IDS_38", " – höchstens 9999 Teile", " – at most 9999 parts"},
        {S::Strings, "IDS_39", "beim Lesen der Datei '", "reading file '"},
        {S::Strings, "IDS_40", "keine gewöhnliche Datei: '", "not a regular file: '"},

        // The command line's help.
        {S::Strings, "IDS_70", "Teilt eine Datei in nummerierte Teile und fügt solche Teile wieder zusammen.",
         "Cuts a file into numbered parts and puts such parts back together."},
        {S::Strings, "IDS_71", "zu teilende Datei, oder ein Teil (NAME.dd0001 …) eines zu klebenden Satzes",
         "file to cut, or a part (NAME.dd0001 …) of a set to paste"},
        {S::Strings, "IDS_72", "höchstens eine Datei angeben", "give at most one file"},
        {S::Strings, "IDS_73", "Datei", "file"},
    });
    // The static is initialised once, even if several threads make the first call together, and
    // lives until the program exits, so a caller may keep the reference.
    return catalogue;
}
