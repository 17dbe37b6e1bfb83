#pragma once
// Heap allocations made through operator new anywhere in the benchmark program so far; the
// difference around an operation is what it allocated.

#include <cstdint>

uint64_t AllocationCount();
