#pragma once

#include "CommandLine.h"

// Runs a Split or Join command line over the window's engine, checks and
// locks, without a display. A finished run prints the window's finish line
// on standard output; progress goes to standard error when that is a
// terminal; --quiet silences those two only. Every other line (errors,
// refusals, warnings about the set) goes to standard error. Messages are
// in the locale's language. SIGINT, SIGTERM and SIGHUP stop the run as
// Stop does. Returns the exit code of the plan's refusal or the run's
// result (exitClassOf), or of a finish line that could not be written
// (Failed), or Refused for a file or a set of parts that only --force
// would replace.
int runBatch(const CommandLine& line);
