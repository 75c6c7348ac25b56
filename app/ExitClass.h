#pragma once

#include "RunResult.h"
#include "SetCheck.h"

// How a run or its refusal ends a batch command: 0 done, 1 failed (or
// stopped), 2 a usage error, 3 refused before anything was written.
enum class ExitClass { Done = 0, Failed = 1, Usage = 2, Refused = 3 };

ExitClass exitClassOf(const RunResult& result);

// A set checked against its checksum file (--verify): 0 all parts good,
// 1 a part damaged or unreadable (or the checksum file itself), 3 a part
// missing, no checksum file to check against, or another run on the set.
ExitClass exitClassOf(const SetCheck& check);
