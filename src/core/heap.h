#pragma once
// The C library's heap set for a program that reads a large game whole.
#include <cstdint>

namespace vt {

// A month reads tables of hundreds of thousands of rows step after step: memory one step frees is
// kept for the next step's rows, rather than handed back to the system and faulted in again (each
// page zeroed by the kernel). The settings are made when the program is loaded, before its own
// static objects; a program calls this so that they are linked in (a call sets them again).
void keepHeapForGames();

// Before a month of a game file of `bytes`: the heap grown at once by about what the month lays
// its rows and the file's pages in, its pages made by the kernel in one call rather than one fault
// at a time, and kept for the month (see keepHeapForGames): nine tenths of `bytes`, in blocks of
// 16 MiB, at most 192 MiB. Returns the bytes made; 0 where the system makes pages only as they
// are touched.
std::uint64_t prepareHeapFor(std::uint64_t bytes);

}  // namespace vt
