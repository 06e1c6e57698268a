#pragma once
// The C library's heap set for a program that reads a large game whole.

namespace vt {

// A month reads tables of hundreds of thousands of rows step after step: memory one step frees is
// kept for the next step's rows, rather than handed back to the system and faulted in again (each
// page zeroed by the kernel). Called first thing by the programs; a later call changes nothing.
void keepHeapForGames();

}  // namespace vt
