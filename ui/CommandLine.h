#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for: the window (with the file to open, if
// any), or a text to print and an exit code instead of the window.
struct CommandLine {
    enum class Outcome { OpenWindow, Print, Fail };
    Outcome outcome = Outcome::OpenWindow;
    QString file; // absolute, taken from the current folder; empty for none
    QString text; // help or version for Print, error and help for Fail
};

// `parzello [options] [FILE]`: --help and --version, at most one file.
// "--" ends the options, so `parzello -- -name` opens the file "-name";
// a lone "-" is a file of that name. FILE may be a file: URL, as a file
// manager passes it (percent-encoded, host empty or localhost); any other
// "scheme://" address, and a name whose bytes the system's encoding cannot
// read, fail with a message saying so. Texts follow the locale's language,
// Qt's own ones through Qt's translation. Needs a QCoreApplication.
CommandLine readCommandLine(const QStringList& arguments);

// True when the arguments hold one of Qt's own window-system options
// (-platform, -style, ...): only a QApplication understands and removes
// them, so the command line has to be read after it exists.
bool hasQtWindowOptions(const QStringList& arguments);

// Writes a Print or Fail outcome's text and gives the exit code.
int reportCommandLine(const CommandLine& line);
