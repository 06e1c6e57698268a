#pragma once
// The C library's heap set for a program that reads a large game whole.

namespace vt {

// A month reads tables of hundreds of thousands of rows step after step: memory one step frees is
// kept for the next step's rows, rather than handed back to the system and faulted in again (each
// page zeroed by the kernel). The settings are made when the program is loaded, before its own
// static objects; a program calls this so that they are linked in (a call sets them again).
void keepHeapForGames();

}  // namespace vt
