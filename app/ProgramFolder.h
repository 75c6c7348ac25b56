#pragma once

#include <QString>

// The window's libraries (Qt's plugins) are looked for in the program's own
// folder too, and Qt offers no way to turn that off. A copy of the program in
// a folder another user may write to (a 1777 /tmp), or below one they may
// change, would load what they put there, as the user who runs it. This is
// the first such folder on the real path to the program, or an empty text
// where there is none (or the program cannot be found, in which case Qt does
// not look beside it either). Windows is not asked: its installer decides.
QString folderOthersMayChange(const char* argv0);
