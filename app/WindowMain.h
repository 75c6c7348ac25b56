#pragma once

#include <QByteArray>
#include <QList>

struct CommandLine;

// The window, in a module of its own: main() opens it only when it shows a
// window, so the batch forms and --version start without loading Widgets,
// Gui and the rest. line is the command line main() read, or null where Qt's
// own window options came first and the QApplication has to read it.
using WindowMainFunction = int (*)(int& argc, char** argv, const QList<QByteArray>& rawArguments,
                                   const CommandLine* line);
inline constexpr char WindowMainSymbol[] = "parzelloWindowMain";
