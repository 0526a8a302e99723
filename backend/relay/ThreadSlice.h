#pragma once
// The scheduling slice of the calling thread (Linux: sched_setattr's runtime for a normal
// thread, kept by kernels 6.12 and later). The relay's threads and the load test's threads ask
// for short slices so that a woken thread is not kept waiting behind a long one.

#include <cstdint>

namespace daifugo::relay {

class ThreadSlice {
 public:
  // Asks for slices of `us` microseconds for the calling thread, its weight unchanged; false
  // where the kernel refuses (older kernels accept and ignore the slice of a normal thread).
  static bool Set(std::uint32_t us);
};

}  // namespace daifugo::relay
