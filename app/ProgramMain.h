#pragma once

// Everything the program does but answer --version: the command line, the
// batch, and opening the window module. It lives in a module of its own so
// that the executable can answer --version without loading Qt (QtCore alone
// takes longer to load than `cat` takes to run). argc and argv are as the
// system passed them to main().
using ProgramMainFunction = int (*)(int argc, char** argv);
inline constexpr char ProgramMainSymbol[] = "parzelloProgramMain";
