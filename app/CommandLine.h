#pragma once

#include "ExitClass.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What the command line asks for: the window (with the file to open, if
// any), or a text to print and an exit code instead of the window.
struct CommandLine {
    enum class Outcome { OpenWindow, Print, Fail, Split, Join, Verify };
    Outcome outcome = Outcome::OpenWindow;
    QString file; // absolute, taken from the current folder; empty for none
    QString text; // help or version for Print, error and help for Fail

    // A preset chosen by name (index into PartPresets), -1 for none: the
    // window opens with it chosen, a split cuts parts of its size.
    int preset = -1;
    // Split: the part size in bytes, or the number of equal parts wanted
    // (each 0 when not given).
    qint64 partSize = 0;
    qint64 equalParts = 0;
    QString into; // the target folder, absolute; empty: beside the file
    bool force = false;       // replace a file that has the result's name (join), or a set of the parts' name (split)
    bool deleteParts = false; // join: delete the parts once the result is written
    bool quiet = false;
    bool checksums = false; // split: write the set's checksum file
    bool noVerify = false;  // join: do not check against the checksum file
    // Fail: the options the parser did not know, by name (no dashes).
    QStringList unknownOptions;
    // The exit code of Fail: a usage error, or a file that cannot be named.
    int failCode = int(ExitClass::Usage);
};

// A size given as plain bytes or with K, M or G (1024-based), at least 1
// byte and within 64 bits; nothing otherwise.
std::optional<qint64> readBatchSize(const QString& text);

// `parzello [options] [FILE]`: --help and --version, at most one file;
// `--preset NAME` with the window. The batch forms `--split FILE (--size
// SIZE | --parts N | --preset NAME) [--into DIR] [--force] [--checksums]`
// and `--join PART [--into DIR] [--force] [--delete-parts] [--no-verify]`,
// with --quiet, give Split and Join; `--verify PART` gives Verify; a
// wrong combination fails (exit code 2, as any usage error).
// "--" ends the options, so `parzello -- -name` opens the file "-name";
// a lone "-" is a file of that name. FILE may be a file: URL, as a file
// manager passes it (percent-encoded, host empty or localhost); any other
// "scheme://" address, and a name whose bytes the system's encoding cannot
// read, fail with a message saying so; so does such a name given to --into.
// rawArguments are the program's arguments as the system passed them
// (main's argv), which tell such a name from one that holds U+FFFD.
// Texts follow the locale's language, Qt's own ones through Qt's
// translation, which needs a QCoreApplication: without one they are in
// English, and --help-all gives Print without its text.
CommandLine readCommandLine(const QStringList& arguments, const QList<QByteArray>& rawArguments = {});

// True when the command line asks for the window, or holds an option it
// does not know written with one dash, as Qt's own window options are
// (-platform, -style, ...): only a QApplication understands and removes
// those. Needs no application: main() asks it to know which one to build.
bool wantsWindow(const QStringList& arguments, const QList<QByteArray>& rawArguments = {});

// Split, Join and Verify: the forms runBatch runs.
bool isBatch(const CommandLine& line);

// Writes a Print or Fail outcome's text and gives the exit code.
int reportCommandLine(const CommandLine& line);
