#pragma once
// What the networked hub calls of the app's table of networked calls: a received call run by its
// method name. Every method has one comment line and no body: services::AbsentCallTable is the
// implementation in force until the app installs the real one (every call reported and dropped).

namespace engine::net {
struct NetCall;
}

namespace daifugo::services {

class CallTable {
 public:
  virtual ~CallTable() = default;

  // Runs one networked call the hub received (an unknown name or a refused sender is
  // reported and dropped).
  virtual void Receive(const engine::net::NetCall& call) = 0;
};

}  // namespace daifugo::services
