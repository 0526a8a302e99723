/*
 * Builds a delayed network path between two namespaces out of the ip tool and a dpipe chain, and
 * takes it down again. The constructor runs Build, which records each finished stage in a member,
 * so the destructor undoes just the stages that were reached. A failure leaves a text in error_,
 * which is what ok() reads.
 */
#include "DelayedLink.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace e2e {
namespace {

constexpr const char* kIp = "/usr/sbin/ip";
// Both ends share one /24, so they reach each other without a route. The far host part must stay
// equal to kFarAddress in the header, which callers dial.
constexpr const char* kNearAddress = "10.77.0.1/24";
constexpr const char* kFarCidr = "10.77.0.2/24";
constexpr const char* kNearTap = "dlnear0";
constexpr const char* kFarTap = "dlfar0";

// Runs the command quietly; true when it exited with 0.
bool Run(const std::string& command) {
  // The shell splits the command, so names put into it must hold no spaces or shell characters. A
  // command that cannot be started or dies by a signal also counts as false.
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

bool Installed(const char* program) {
  return ::access(program, X_OK) == 0;
}

}  // namespace

// The process id keeps the far namespaces of test processes running side by side apart. The
// general message fills in where Build returned false without a text, as when lo stays down;
// otherwise ok() would report success.
DelayedLink::DelayedLink(const std::string& delay)
    : farName_("daifugo-far-" + std::to_string(::getpid())) {
  if (!Build(delay) && error_.empty()) error_ = "the link could not be made";
}

DelayedLink::~DelayedLink() {
  // pipe_ is -1 before the fork and after a failed one. Signalling with that value would reach
  // processes outside this link.
  if (pipe_ > 0) {
    // dpipe leads a process group of its own: the plugs and the filter go with it.
    if (::kill(-pipe_, SIGTERM) != 0) ::kill(pipe_, SIGTERM);
    ::waitpid(pipe_, nullptr, 0);
  }
  // setns and unshare act on the calling thread, so the object has to be destroyed on the thread
  // that built it.
  if (moved_) ::setns(ownNamespace_, CLONE_NEWNET);
  if (ownNamespace_ >= 0) ::close(ownNamespace_);
  if (farMade_) Run(std::string(kIp) + " netns delete " + farName_);
}

std::vector<std::string> DelayedLink::farSide() const {
  return {kIp, "netns", "exec", farName_};
}

bool DelayedLink::Build(const std::string& delay) {
  for (const char* program : {kIp, "/usr/bin/dpipe", "/usr/bin/vde_plug", "/usr/bin/wirefilter"}) {
    if (!Installed(program)) {
      error_ = std::string(program) + " is not installed";
      return false;
    }
  }
  // Opened before unshare, since afterwards this path names the new namespace and the way back
  // would be lost.
  ownNamespace_ = ::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
  if (ownNamespace_ < 0 || ::unshare(CLONE_NEWNET) != 0) {
    error_ = "no network namespace of its own for the test (unshare refused)";
    return false;
  }
  moved_ = true;
  if (!Run(std::string(kIp) + " link set lo up")) return false;
  if (!Run(std::string(kIp) + " netns add " + farName_)) {
    error_ = "no named network namespace (ip netns add refused)";
    return false;
  }
  farMade_ = true;
  Run(std::string(kIp) + " -n " + farName_ + " link set lo up");
  // Forked after unshare, so the near plug makes its tap device in the near namespace, while ip
  // netns exec puts the other plug on the far side.
  pipe_ = ::fork();
  if (pipe_ == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    const std::string nearTap = std::string("tap://") + kNearTap;
    const std::string farTap = std::string("tap://") + kFarTap;
    ::execl("/usr/bin/dpipe", "dpipe", "vde_plug", nearTap.c_str(), "=", "wirefilter", "-d",
            delay.c_str(), "=", kIp, "netns", "exec", farName_.c_str(), "vde_plug", farTap.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return TapUp(kNearTap, kNearAddress, false) && TapUp(kFarTap, kFarCidr, true);
}

// Waits for the plug's tap device, then gives it its address and brings it up.
bool DelayedLink::TapUp(const std::string& device, const std::string& address, bool far) {
  const std::string ip = std::string(kIp) + (far ? " -n " + farName_ : std::string());
  // Up to 500 tries 10 ms apart, so about 5 s plus the time ip takes. If the device never shows
  // up, the address step below fails and sets the error.
  for (int i = 0; i < 500 && !Run(ip + " link show " + device); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!Run(ip + " addr add " + address + " dev " + device) ||
      !Run(ip + " link set " + device + " up")) {
    error_ = "the tap device " + device + " did not come up";
    return false;
  }
  return true;
}

}  // namespace e2e
