#include "TextCatalogue.h"

// The main window's table. Leading and trailing blanks are part of the texts.
// Multi-line lists hold one item a line.
const TextCatalogue& mainCatalogue()
{
    using S = Section;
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
        {S::Hints, "ToolButtonPRESET", "Vorgabe für die Teilgröße", "part size preset"},
        {S::Hints, "ToolButtonD", "Deutsch", "Deutsch"},
        {S::Hints, "ToolButtonEN", "English", "English"},
        {S::Hints, "ComboBoxBYTE", "Einheit: kB und MB zählen in 1024er-Schritten (1 MB = 1024 kB), wie der Dateidialog mit KiB und MiB",
         "unit: kB and MB count in steps of 1024 (1 MB = 1024 kB), as the file dialog's KiB and MiB"},
        {S::Hints, "ProgressBar1", "Fortschritt", "progress"},
        {S::MultiLines, "ComboBoxBYTE.Items", "Bytes\nkB\nMB", ""},
        {S::OtherStrings, "OpenDialogFNT.Title", "Datei auswählen", "Select file"},
        {S::Fonts, "TFormMain", "MS Sans Serif", ""},
        {S::Fonts, "EditFNT", "MS Sans Serif", ""},
        {S::Fonts, "EditFNK", "MS Sans Serif", ""},
        {S::CharSets, "TFormMain", "DEFAULT_CHARSET", ""},
        {S::CharSets, "EditFNT", "DEFAULT_CHARSET", ""},
        {S::CharSets, "EditFNK", "DEFAULT_CHARSET", ""},

        {S::DlgsCaptions, "Warning", "Warnung", "Warning"},
        {S::DlgsCaptions, "Error", "Fehler", "Error"},
        {S::DlgsCaptions, "Information", "Informationen", "Information"},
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

        {S::Strings, "IDS_0", "Die Datei existiert nicht", "File does not exist"},
        {S::Strings, "IDS_1", "Überschreiben?", "overwrite?"},
        {S::Strings, "IDS_2", "beim Öffnen der Datei", "opening file "},
        {S::Strings, "IDS_3", "Fehler ", "Error"},
        {S::Strings, "IDS_4", "Zieldatei existiert bereits", "Target file already exists"},
        {S::Strings, "IDS_5", " Bytes", ""},
        {S::Strings, "IDS_7", " Dateien", " files"},
        {S::Strings, "IDS_13", "beim Löschen vorhandener Ergebnisdateien", "deleting existing result files"},
        {S::Strings, "IDS_14", "FEHLER", "ERROR"},
        {S::Strings, "IDS_18", "Anlegen der Datei '", "creating file '"},
        {S::Strings, "IDS_20", "Schreiben der Datei '", "writing file '"},
        {S::Strings, "IDS_22", "Bearbeitung abgebrochen", "processing aborted"},
        {S::Strings, "IDS_23", "Bearbeitung beendet", "processing finished"},
        {S::Strings, "IDS_24", "DD-Dateien|*.dd0001", "DD files|*.dd0001"},
        {S::Strings, "IDS_26", " Dateien. ", " files. "},
        {S::Strings, "IDS_28", "Bytes", "bytes"},
        {S::Strings, "IDS_30", "beim Anlegen der Datei '", "creating file '"},
        {S::Strings, "IDS_35", "beim Öffnen der Datei '", "opening file '"},
        {S::Strings, "IDS_37", "angelegt", "created"},
        {S::Strings, "IDS_38", " – höchstens 9999 Teile", " – at most 9999 parts"},
        {S::Strings, "IDS_39", "beim Lesen der Datei '", "reading file '"},
        {S::Strings, "IDS_40", "keine gewöhnliche Datei: '", "not a regular file: '"},

        {S::Strings, "IDS_41", "Die Teile haben sich seit der Auswahl geändert. Bitte die Angaben prüfen und erneut starten.",
         "The parts have changed since they were chosen. Check the figures and start again."},
        {S::Strings, "IDS_42", "geändert während der Bearbeitung: '", "changed while being processed: '"},
        {S::Strings, "IDS_43", "wird gerade in einem anderen Fenster bearbeitet: '", "is being processed in another window: '"},
        {S::Strings, "IDS_44", "Nicht genug freier Speicher: ", "Not enough free space: "},
        {S::Strings, "IDS_45", "Teile über 4 GB − 1 Byte passen nicht auf ein FAT-Laufwerk",
         "Parts over 4 GB − 1 byte do not fit on a FAT drive"},
        {S::Strings, "IDS_46",
         "Die Datei hat sich seit der Auswahl geändert. Bitte die Angaben prüfen und erneut starten.",
         "The file has changed since it was chosen. Check the figures and start again."},

        // What an error number in an error caption means, on a line of its own;
        // IDS_1000 + n explains the Linux error number n.
        {S::Strings, "IDS_1001", "Der Vorgang ist nicht erlaubt.", "Operation not permitted."},
        {S::Strings, "IDS_1002", "Die Datei oder der Ordner existiert nicht.", "No such file or folder."},
        {S::Strings, "IDS_1005", "Ein-/Ausgabefehler: Der Datenträger meldet einen Fehler.",
         "Input/output error: the drive reports a fault."},
        {S::Strings, "IDS_1013", "Zugriff verweigert.", "Permission denied."},
        {S::Strings, "IDS_1017", "Die Datei existiert bereits.", "The file already exists."},
        {S::Strings, "IDS_1020", "Ein Teil des Pfades ist kein Ordner.", "A part of the path is not a folder."},
        {S::Strings, "IDS_1021", "Das ist ein Ordner, keine Datei.", "This is a folder, not a file."},
        {S::Strings, "IDS_1022", "Ungültiges Argument: Das Dateisystem lässt diesen Vorgang nicht zu.",
         "Invalid argument: the file system does not allow this."},
        {S::Strings, "IDS_1027", "Die Datei ist zu groß für dieses Dateisystem.",
         "The file is too large for this file system."},
        {S::Strings, "IDS_1028", "Kein Speicherplatz mehr auf dem Gerät.", "No space left on device."},
        {S::Strings, "IDS_1030", "Der Datenträger ist schreibgeschützt.", "The drive is read-only."},
        {S::Strings, "IDS_1036", "Der Dateiname ist zu lang.", "The file name is too long."},
        {S::Strings, "IDS_1040", "Zu viele Ebenen symbolischer Verknüpfungen.", "Too many levels of symbolic links."},
        {S::Strings, "IDS_1122", "Das Speicherkontingent ist ausgeschöpft.", "Disk quota exceeded."},

        // The progress bar's text; %1 the percentage, %2 the time left.
        {S::Strings, "IDS_47", "%1 %", "%1 %"},
        {S::Strings, "IDS_48", "%1 % – noch %2", "%1 % – %2 left"},
        // The part size presets, in the order of their menu.
        {S::Strings, "IDS_50", "FAT32-Stick (4095 MB)", "FAT32 stick (4095 MB)"},
        {S::Strings, "IDS_51", "CD (700 MB)", "CD (700 MB)"},
        {S::Strings, "IDS_52", "DVD (4482 MB)", "DVD (4482 MB)"},
        {S::Strings, "IDS_53", "E-Mail-Anhang (17 MB)", "E-mail attachment (17 MB)"},
        // The part size line with the preset in force: %1 the line, %2 the
        // preset's menu item. The e-mail preset's reason: %1 its size, %2 the
        // message that makes, %3 and %4 the usual limit.
        {S::Strings, "IDS_230", "%1 – Vorgabe: %2", "%1 – preset: %2"},
        {S::Strings, "IDS_231", "%1, weil Base64 Anhänge um ein Drittel größer macht: als Mail %2, unter der üblichen Grenze von %3 (%4).",
         "%1 because base64 makes attachments a third larger: %2 as a mail, under the usual limit of %3 (%4)."},
        // What the units count, where the unit is chosen: %1 and %2 bytes.
        {S::Strings, "IDS_232", "1 kB = %1 Bytes, 1 MB = %2 Bytes", "1 kB = %1 bytes, 1 MB = %2 bytes"},

        // The line beside the part count: the size as read (%1 bytes), or the
        // whole file in one part (%1 the reason, IDS_92 to IDS_96).
        {S::Strings, "IDS_90", "Teilgröße: %1", "Part size: %1"},
        {S::Strings, "IDS_91", "Ganze Datei in einem Teil: %1", "Whole file in one part: %1"},
        {S::Strings, "IDS_92", "das Feld ist leer", "the field is empty"},
        {S::Strings, "IDS_93", "keine Zahl", "not a number"},
        {S::Strings, "IDS_94", "0 ist keine Teilgröße", "0 is not a part size"},
        {S::Strings, "IDS_95", "negative Zahl", "negative number"},
        {S::Strings, "IDS_96", "Zahl zu groß", "number too large"},
        // Singular forms beside the plurals IDS_7 and IDS_28, and the
        // parts counted in the finish notices.
        {S::Strings, "IDS_97", " Datei", " file"},
        {S::Strings, "IDS_98", "Byte", "byte"},
        {S::Strings, "IDS_100", " Teil", " part"},
        {S::Strings, "IDS_101", " Teile", " parts"},
        // "Into N equal parts": the menu item, the question, and what it gives
        // (%1 the part size, %2 the parts it gives, %3 the number asked for).
        {S::Strings, "IDS_102", "In N gleiche Teile…", "Into N equal parts…"},
        {S::Strings, "IDS_103", "Anzahl der Teile:", "Number of parts:"},
        {S::Strings, "IDS_104", "Teilgröße %1 ergibt %2", "A part size of %1 gives %2"},
        {S::Strings, "IDS_105", "Teilgröße %1 ergibt %2, nicht %3", "A part size of %1 gives %2, not %3"},
        // %1 the first part a split of a part would write.
        {S::Strings, "IDS_106", "Die Quelle ist selbst ein Teil: Schneiden schreibt %1",
         "The source is itself a part: cutting it writes %1"},
        // The finish notices: %1 the parts, %2 their size, then the last
        // part's size where it is smaller, and the folder.
        {S::Strings, "IDS_107", "%1 zu %2 in %3 geschrieben", "%1 of %2 written to %3"},
        {S::Strings, "IDS_108", "%1 zu %2, der letzte %3, in %4 geschrieben", "%1 of %2, the last %3, written to %4"},
        {S::Strings, "IDS_109", "Die Datei ist leer: kein Teil geschrieben", "The file is empty: no part written"},
        // %1 the result's name, %2 its size, %3 its folder.
        {S::Strings, "IDS_110", "%1 mit %2 in %3 geschrieben", "%1 of %2 written to %3"},
        {S::Strings, "IDS_111", "Ordner öffnen", "Open folder"},
        {S::Strings, "IDS_112", "Schneiden beendet", "Cut finished"},
        {S::Strings, "IDS_113", "Kleben beendet", "Paste finished"},
        // The survey's singular of IDS_26.
        {S::Strings, "IDS_114", " Datei. ", " file. "},

        // A join that deleted its parts: the result is whole, this part stays.
        {S::Strings, "IDS_140", "Zusammengeklebt, aber ein Teil ließ sich nicht löschen: '",
         "Pasted together, but a part could not be deleted: '"},

        // The batch command line: its options' help, value names and errors.
        {S::Strings, "IDS_141", "Datei ohne Fenster in Teile schneiden", "cut a file into parts without a window"},
        {S::Strings, "IDS_142", "die Teile eines Satzes ohne Fenster zusammenkleben",
         "paste the parts of a set together without a window"},
        {S::Strings, "IDS_143", "Teil", "part"},
        {S::Strings, "IDS_144", "Teilgröße: Bytes, oder mit K, M, G (1024er-Einheiten: 1K = 1024 Bytes, 1M = 1024K)",
         "part size: bytes, or with K, M, G (1024-based: 1K = 1024 bytes, 1M = 1024K)"},
        {S::Strings, "IDS_145", "Größe", "size"},
        {S::Strings, "IDS_146", "in N gleich große Teile schneiden", "cut into N equal parts"},
        {S::Strings, "IDS_147", "Teilgröße einer Vorgabe: fat32, cd, dvd, mail (auch mit dem Fenster)",
         "part size of a preset: fat32, cd, dvd, mail (also with the window)"},
        {S::Strings, "IDS_148", "Vorgabe", "preset"},
        {S::Strings, "IDS_149", "Teile oder Ergebnis in diesen Ordner schreiben (sonst daneben)",
         "write the parts or the result into this folder (else beside)"},
        {S::Strings, "IDS_150", "Ordner", "folder"},
        {S::Strings, "IDS_151", "eine vorhandene Zieldatei oder vorhandene Teile ersetzen",
         "replace an existing target file or existing parts"},
        {S::Strings, "IDS_152", "die Teile nach gelungenem Zusammenkleben löschen",
         "delete the parts after a good paste"},
        {S::Strings, "IDS_153", "keine Fortschrittsanzeige und keine Erfolgsmeldung",
         "no progress and no success message"},
        {S::Strings, "IDS_154", "unbekannte Vorgabe (fat32, cd, dvd, mail): ", "unknown preset (fat32, cd, dvd, mail): "},
        {S::Strings, "IDS_155", "nur mit --split oder --join sinnvoll: ", "goes only with --split or --join: "},
        {S::Strings, "IDS_156", "--split, --join und --verify schließen sich aus", "--split, --join and --verify exclude each other"},
        {S::Strings, "IDS_157", "--split braucht genau eines von --size, --parts, --preset",
         "--split needs exactly one of --size, --parts, --preset"},
        {S::Strings, "IDS_158", "keine gültige Größe: ", "not a valid size: "},
        {S::Strings, "IDS_159", "keine gültige Teilezahl (1 bis 9999): ", "not a valid number of parts (1 to 9999): "},
        // An option the chosen form does not take: the option follows.
        {S::Strings, "IDS_282", "--verify nimmt nur einen Teil und --quiet, nicht: ", "--verify takes a part and --quiet only, not: "},
        {S::Strings, "IDS_283", "nur mit --split sinnvoll: ", "goes only with --split: "},
        {S::Strings, "IDS_284", "nur mit --join sinnvoll: ", "goes only with --join: "},
        // The window was asked for, but no window system answered.
        {S::Strings, "IDS_285",
         "Kein Bildschirm für das Fenster: DISPLAY und WAYLAND_DISPLAY nennen keinen, oder er antwortet nicht. "
         "--split, --join und --verify kommen ohne aus.",
         "No display to show the window on: DISPLAY and WAYLAND_DISPLAY name none, or it does not answer. "
         "--split, --join and --verify need none."},
        {S::Strings, "IDS_286",
         "Das Fenster öffnet sich nicht aus einem Ordner, den andere Benutzer ändern können: Qt lädt dort seine Erweiterungen. Ordner: %1",
         "The window does not open from a folder other users can change: Qt loads its plugins from there. Folder: %1"},
        {S::Strings, "IDS_160", "--join nimmt kein --size, --parts oder --preset",
         "--join takes no --size, --parts or --preset"},
        // A join that would replace a file, without --force: the name follows.
        {S::Strings, "IDS_162", "Zieldatei existiert bereits (--force ersetzt sie): ",
         "Target file already exists (--force replaces it): "},

        // The batch command line's own lines. A usage error: the option
        // follows IDS_180; %1 in IDS_181 is the program's name as called.
        {S::Strings, "IDS_180", "mehrfach angegeben: ", "given more than once: "},
        {S::Strings, "IDS_181", "Weitere Informationen mit „%1 --help“.", "Try '%1 --help' for more."},
        // A finished join that replaced a file: %1 the result's name, %2 its size, %3 its folder.
        {S::Strings, "IDS_182", "%1 mit %2 in %3 geschrieben, die vorhandene Datei ersetzt",
         "%1 of %2 written to %3, replacing the file that was there"},
        {S::Strings, "IDS_183", "beim Schreiben der Standardausgabe", "writing standard output"},

        // Each page's target folder and the join page's choice to delete the parts.
        {S::Strings, "IDS_170", "Zielordner", "target folder"},
        {S::Strings, "IDS_171", "neben der Quelle", "beside the source"},
        {S::Strings, "IDS_172", "neben den Teilen", "beside the parts"},
        {S::Strings, "IDS_173", "Zielordner auswählen", "Select target folder"},
        {S::Strings, "IDS_174", "Teile nach erfolgreichem Kleben löschen", "Delete the parts after a good paste"},
        // The folder's name follows on its own line.
        {S::Strings, "IDS_175", "Der Zielordner existiert nicht oder ist kein Ordner.",
         "The target folder does not exist or is not a folder."},
        // Refusals of a plan before anything is written; the entry's name follows on its own line.
        {S::Strings, "IDS_200", "Einen Eintrag unter dem Namen eines Teils dürfen Sie nicht ersetzen oder löschen; es wurde nichts geschrieben.",
         "An entry under a part's name cannot be replaced or removed by you; nothing was written."},
        {S::Strings, "IDS_201", "Die zu schneidende Datei ist selbst einer ihrer alten Teile.",
         "The file to cut is itself one of its old parts."},
        {S::Strings, "IDS_202", "Das Ergebnis würde einen seiner eigenen Teile ersetzen.",
         "The result would replace one of its own parts."},
        {S::Strings, "IDS_203", "Die Teile enthalten keine Daten: es gibt nichts zusammenzukleben.",
         "The parts hold no data: there is nothing to paste."},
        {S::Strings, "IDS_204", "In diesen Ordner lässt sich nichts schreiben; es wurde nichts geschrieben.",
         "Nothing can be written into this folder; nothing was written."},
        {S::Strings, "IDS_205", "Die Datei unter dem Namen des Ergebnisses dürfen Sie nicht ersetzen; es wurde nichts geschrieben.",
         "The file under the result's name cannot be replaced by you; nothing was written."},
        // After a join that was to delete its parts: how many changed since they were read and stayed.
        {S::Strings, "IDS_207", "%1 der Teile haben sich nach dem Lesen geändert und wurden nicht gelöscht.",
         "%1 of the parts changed after they were read and were not deleted."},
        {S::Strings, "IDS_206", "Diesen Teil dürften Sie nach dem Kleben nicht löschen; es wurde nichts geschrieben.",
         "You could not delete this part after the paste; nothing was written."},

        // Before a split replaces a set of its name: %1 a part count, %2 a
        // size with its unit, %3 the newest part's modification time.
        {S::Strings, "IDS_210", "Teile existieren bereits", "Parts already exist"},
        {S::Strings, "IDS_211", "Die vorhandenen Teile durch die neuen ersetzen?", "Replace the existing parts with the new ones?"},
        {S::Strings, "IDS_212", "%1 in diesem Ordner, zusammen %2, zuletzt geändert %3",
         "%1 in this folder, %2 in all, last modified %3"},
        {S::Strings, "IDS_213", "Die alten Teile bleiben erhalten, bis die neuen vollständig geschrieben sind.",
         "The old parts stay until the new ones are completely written."},
        {S::Strings, "IDS_214",
         "Achtung: Für beide Sätze ist kein Platz. Die alten Teile werden gelöscht, bevor die neuen geschrieben werden – "
         "endet das Schneiden vorzeitig, gibt es weder alte noch neue Teile.",
         "Caution: there is no room for both sets. The old parts are deleted before the new ones are written – "
         "if the cut does not finish, there are neither old nor new parts."},
        {S::Strings, "IDS_215", "Im Zielordner liegen bereits Teile dieses Namens (--force ersetzt sie): ",
         "The target folder already holds parts of this name (--force replaces them): "},
        // A refusal for want of space: the folder follows, then what is needed and free.
        {S::Strings, "IDS_216", "Nicht genug freier Speicher im Zielordner", "Not enough free space in the target folder"},
        {S::Strings, "IDS_217", "Benötigt: %1, frei: %2", "Needed: %1, free: %2"},
        // The finish notices; the folder follows on a line of its own.
        {S::Strings, "IDS_218", "%1 zu %2 geschrieben in", "%1 of %2 written to"},
        {S::Strings, "IDS_219", "%1 zu %2, der letzte %3, geschrieben in", "%1 of %2, the last %3, written to"},
        {S::Strings, "IDS_220", "Erster Teil: %1\nLetzter Teil: %2", "First part: %1\nLast part: %2"},
        {S::Strings, "IDS_221", "Teil: %1", "Part: %1"},
        {S::Strings, "IDS_222", "%1 mit %2 geschrieben in", "%1 of %2 written to"},
        {S::Strings, "IDS_223", "%1 gelöscht aus %2", "%1 deleted from %2"},
        {S::Strings, "IDS_224", "%1 aus diesem Ordner gelöscht", "%1 deleted from this folder"},
        // The join page, when every part has the same size.
        {S::Strings, "IDS_225", "Alle Teile sind genau gleich groß: Dass der letzte Teil fehlt, lässt sich nicht ausschließen.",
         "All parts are exactly the same size: a missing last part cannot be ruled out."},

        // Closing the window during a run: the question, its caption, what No does.
        {S::Strings, "IDS_240", "Es läuft noch ein Vorgang. Anhalten und Parzello schließen?",
         "A run is still in progress. Stop it and close Parzello?"},
        {S::Strings, "IDS_241", "Vorgang läuft", "Run in progress"},
        {S::Strings, "IDS_242", "Beim Anhalten bleibt nichts halb Geschriebenes zurück. Mit „Nein“ läuft der "
                                "Vorgang weiter.",
         "Stopping leaves nothing half-written behind. With “No” the run goes on."},
        // A screen reader's word for the flag of the language shown.
        {S::Strings, "IDS_243", "aktive Sprache", "active language"},

        // The command line's help.
        {S::Strings, "IDS_70", "Teilt eine Datei in nummerierte Teile und fügt solche Teile wieder zusammen.",
         "Cuts a file into numbered parts and puts such parts back together."},
        {S::Strings, "IDS_71", "zu teilende Datei, oder ein Teil (NAME.dd0001 …) eines zu klebenden Satzes",
         "file to cut, or a part (NAME.dd0001 …) of a set to paste"},
        {S::Strings, "IDS_72", "höchstens eine Datei angeben", "give at most one file"},
        {S::Strings, "IDS_73", "Datei", "file"},
        // A name given on the command line that cannot be opened: the name follows.
        {S::Strings, "IDS_74", "der Name ist in der Zeichenkodierung dieses Systems nicht gültig (Datei umbenennen): ",
         "the name is not valid in this system's character encoding (rename the file): "},
        {S::Strings, "IDS_75", "nur Dateien auf diesem Rechner lassen sich öffnen, keine Adresse: ",
         "only files on this computer can be opened, not an address: "},

        // What the join page says of a set beyond its count and total; %1,
        // %2... are part numbers and grouped sizes. A gap keeps Start
        // disabled; the other lines only warn.
        {S::Strings, "IDS_80", "Teil %1 fehlt – so lässt sich der Satz nicht kleben.",
         "Part %1 is missing – the set cannot be pasted like this."},
        {S::Strings, "IDS_81", "Teil %1 fehlt, insgesamt fehlen %2 Teile – so lässt sich der Satz nicht kleben.",
         "Part %1 is missing, %2 parts in all – the set cannot be pasted like this."},
        {S::Strings, "IDS_82", "Achtung: Teil %1 hat %2 Bytes, Teil 1 aber %3 Bytes – vielleicht ist er unvollständig.",
         "Caution: part %1 has %2 bytes but part 1 has %3 bytes – it may be incomplete."},
        {S::Strings, "IDS_83",
         "Achtung: %1 Teile sind anders groß als Teil 1, zuerst Teil %2 mit %3 Bytes statt %4 Bytes – vielleicht sind sie unvollständig.",
         "Caution: %1 parts differ in size from part 1, the first is part %2 with %3 bytes instead of %4 bytes – they may be incomplete."},
        {S::Strings, "IDS_84", "Achtung: Teil %1 ist leer (0 Bytes).", "Caution: part %1 is empty (0 bytes)."},
        {S::Strings, "IDS_85", "Achtung: %1 Teile sind leer (0 Bytes), zuerst Teil %2.",
         "Caution: %1 parts are empty (0 bytes), the first is part %2."},
        // What a stopped or failed split left on disk, below its notice.
        {S::Strings, "IDS_86", "Die vorhandenen Teile sind unverändert erhalten.",
         "The existing parts are kept unchanged."},
        {S::Strings, "IDS_87", "Die alten Teile sind gelöscht, neue Teile gibt es nicht.",
         "The old parts have been deleted and there are no new parts."},
        {S::Strings, "IDS_88", "Es wurden keine Teile angelegt.", "No parts were created."},

        // The overwrite question's lines below the file's name: %1 a size in
        // bytes with its unit, %2 the file's modification time.
        {S::Strings, "IDS_120", "Vorhandene Datei: %1, geändert %2", "Existing file: %1, modified %2"},
        {S::Strings, "IDS_121", "Ergebnis des Klebens: %1", "Result of pasting: %1"},
        {S::Strings, "IDS_122", "Achtung: das Ergebnis ist kleiner als die vorhandene Datei.",
         "Caution: the result is smaller than the existing file."},
        // A name typed on the join page for which no part is there; the name follows below.
        {S::Strings, "IDS_123", "Zu diesem Namen wurden keine Teile gefunden", "No parts were found for this name"},

        // The set's checksum file (NAME.parts.sha256): writing it, the join's
        // check against it, and Check / --verify. Names follow on their own line
        // unless the text ends in a quote.
        {S::Strings, "IDS_260", "Unter dem Namen der Prüfsummen-Datei liegt eine andere Datei; sie bleibt, es wurde nichts geschrieben.",
         "Another file has the checksum file's name; it stays, and nothing was written."},
        {S::Strings, "IDS_261", "Die Prüfsummen-Datei des Satzes lässt sich nicht lesen oder ist keine.",
         "The set's checksum file cannot be read or is not one."},
        {S::Strings, "IDS_262", "Die Prüfsumme stimmt nicht (beschädigt oder aus einem anderen Satz); es wurde nichts ersetzt: '",
         "The checksum does not match (damaged or from another set); nothing was replaced: '"},
        {S::Strings, "IDS_263", "Alle Teile und das Ergebnis stimmen mit der Prüfsummen-Datei überein.",
         "All parts and the result match the checksum file."},
        {S::Strings, "IDS_264", "Prüfsummen-Datei schreiben (SHA-256)", "Write a checksum file (SHA-256)"},
        {S::Strings, "IDS_265", "Mit Prüfsummen-Datei: %1 Teile", "With a checksum file: %1 parts"},
        {S::Strings, "IDS_266", "Prüfen", "Check"},
        {S::Strings, "IDS_267", "%1 von %2 Teilen sind in Ordnung.", "%1 of %2 parts are good."},
        {S::Strings, "IDS_268", "Teil %1 fehlt.", "Part %1 is missing."},
        {S::Strings, "IDS_269", "Teil %1 ist beschädigt.", "Part %1 is damaged."},
        {S::Strings, "IDS_270", "Teil %1 lässt sich nicht lesen.", "Part %1 cannot be read."},
        {S::Strings, "IDS_271", "Zu diesem Satz gibt es keine Prüfsummen-Datei.", "This set has no checksum file."},
        {S::Strings, "IDS_272", "Ohne Prüfung kleben?", "Paste without checking?"},
        {S::Strings, "IDS_273", "--no-verify klebt ohne Prüfung", "--no-verify pastes without checking"},
        {S::Strings, "IDS_274", "eine Prüfsummen-Datei (SHA-256) mit den Teilen schreiben",
         "write a checksum file (SHA-256) with the parts"},
        {S::Strings, "IDS_275", "einen Satz gegen seine Prüfsummen-Datei prüfen, ohne etwas zu schreiben",
         "check a set against its checksum file, writing nothing"},
        {S::Strings, "IDS_276", "ohne Prüfung gegen die Prüfsummen-Datei kleben",
         "paste without checking against the checksum file"},
        {S::Strings, "IDS_277", "Alle %1 Teile stimmen mit der Prüfsummen-Datei überein.",
         "All %1 parts match the checksum file."},
        {S::Strings, "IDS_278", "Prüfsummen-Datei: ", "Checksum file: "},
        {S::Strings, "IDS_279", "Prüfung abgebrochen.", "Check stopped."},
        // IDS_265 and IDS_277 for a set of one part.
        {S::Strings, "IDS_280", "Mit Prüfsummen-Datei: 1 Teil", "With a checksum file: 1 part"},
        {S::Strings, "IDS_281", "Der eine Teil stimmt mit der Prüfsummen-Datei überein.",
         "The one part matches the checksum file."},
    });
    return catalogue;
}
