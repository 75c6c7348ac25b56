#pragma once

#include <QtGlobal>

// Whether a range of an open file is in memory already, so that copying it
// reads nothing from its disk. Where the system cannot tell (or will not for
// this file), the range counts as in memory.
bool rangeInMemory(int fd, qint64 offset, qint64 length);
