#pragma once

#include "RunResult.h"

// How a run or its refusal ends a batch command: 0 done, 1 failed (or
// stopped), 2 a usage error, 3 refused before anything was written.
enum class ExitClass { Done = 0, Failed = 1, Usage = 2, Refused = 3 };

ExitClass exitClassOf(const RunResult& result);
