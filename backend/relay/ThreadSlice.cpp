#include "ThreadSlice.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace daifugo::relay {
namespace {

// The kernel's sched_attr, which the C library does not declare.
struct SchedAttr {
  std::uint32_t size = sizeof(SchedAttr);
  std::uint32_t policy = SCHED_OTHER;
  std::uint64_t flags = 0;
  std::int32_t nice = 0;
  std::uint32_t priority = 0;
  std::uint64_t runtimeNs = 0;  // for SCHED_OTHER: the thread's scheduling slice
  std::uint64_t deadlineNs = 0;
  std::uint64_t periodNs = 0;
};

}  // namespace

bool ThreadSlice::Set(std::uint32_t us) {
  SchedAttr attr;
  attr.nice = static_cast<std::int32_t>(::getpriority(PRIO_PROCESS, 0));
  attr.runtimeNs = std::uint64_t{us} * 1000;
  return ::syscall(SYS_sched_setattr, 0, &attr, 0) == 0;
}

}  // namespace daifugo::relay
