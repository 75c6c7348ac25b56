#pragma once

// Begins the reason of a case that this machine cannot run whoever runs it
// (a kernel without a file system): QSKIP(MACHINE_LACKS "the kernel's vfat").
// run_qtest.sh fails a root run on a skip for any other reason, since root
// could have set it up (mounted, installed, changed user).
#define MACHINE_LACKS "machine lacks: "
