#pragma once

#include <cstddef>

// Heap bytes held through operator new by the whole program, counted by the
// benchmark's own operator new and delete.
std::size_t LiveHeapBytes();

// The most LiveHeapBytes() reached since the last RestartHeapPeak().
std::size_t PeakHeapBytes();
void RestartHeapPeak();
