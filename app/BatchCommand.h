#pragma once

#include "CommandLine.h"

// Runs a Split or Join command line over the window's engine, checks and
// locks, without a display: progress on standard error when that is a
// terminal (not with --quiet), messages in the locale's language. SIGINT,
// SIGTERM and SIGHUP stop the run as Stop does. Returns the exit code:
// ExitDone, ExitFailed, or ExitRefused when nothing was written (the set in
// use, too little space, FAT, a file that --force would replace).
int runBatch(const CommandLine& line);
