#pragma once
// A slow network link for one test: the test process moves into a network namespace of its
// own (the near side, where every program it starts from then on runs), and a second
// namespace (the far side) is joined to it by a tap device on each side, the frames between
// them passed through vde's wirefilter with a delay and jitter each way. Programs run on the
// far side through farSide(); they are reached at kFarAddress. The destructor takes the test
// process back to its first namespace and removes both.

#include <sys/types.h>

#include <string>
#include <vector>

namespace e2e {

class DelayedLink {
 public:
  static constexpr const char* kFarAddress = "10.77.0.2";

  // delay as wirefilter takes it: "40+10" is 40 ms each way, give or take 10 ms.
  explicit DelayedLink(const std::string& delay);
  ~DelayedLink();
  DelayedLink(const DelayedLink&) = delete;
  DelayedLink& operator=(const DelayedLink&) = delete;

  // False, with the reason in error(), when the system cannot make the namespaces or the link.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // The program and the arguments that run a command on the far side, before its own.
  std::vector<std::string> farSide() const;

 private:
  bool Build(const std::string& delay);
  bool TapUp(const std::string& device, const std::string& address, bool far);

  std::string farName_;
  int ownNamespace_ = -1;
  bool moved_ = false;
  bool farMade_ = false;
  pid_t pipe_ = -1;
  std::string error_;
};

}  // namespace e2e
