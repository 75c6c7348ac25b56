#pragma once

// Logging out, `kill` or Ctrl+C in a terminal end the program as its Close
// button does: a run going on is stopped and cleans up after itself (no
// half-joined temporary, no lock file left behind). Call once, after the
// QApplication exists.
void closeWindowsOnEndSignals();

// True once such a signal has arrived: the window then closes without asking.
bool endSignalArrived();
