// Counts the program's heap allocations: AllocationCounter.cpp replaces the global allocation
// functions with ones that count before they call malloc. They live in a file of their own so
// that no caller sees their bodies (a free inlined against a new reads as a mismatch).
#pragma once

namespace daifugo::test {

// Allocations made through operator new since the program started.
long AllocationCount();

// Allocations made while `body` runs.
template <class Body>
long AllocationsOf(Body body) {
  const long before = AllocationCount();
  body();
  return AllocationCount() - before;
}

}  // namespace daifugo::test
