#pragma once

// How many more files this process may open before the system refuses with
// "too many open files" (its limit less what is open now).
int descriptorRoom();
