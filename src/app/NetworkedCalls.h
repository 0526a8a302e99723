#pragma once
// The client's table of networked calls by method name: every call that arrives on the hub's
// networked object is looked up here and passes its sender check before its handler runs. A
// call with an unknown name or a refused sender is reported and dropped, never fatal. The
// composition root registers the handlers of the subsystems that declare each name.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/NetTypes.h"
#include "services/CallTable.h"

namespace daifugo::app {

class NetworkedCalls : public services::CallTable {
 public:
  // Who may send a call: any member of the room, or only the current master client. Checks
  // that need the match state (the seat concerned) belong to the handler.
  enum class Sender { Anyone, MasterOnly };
  using Handler = std::function<void(const engine::net::NetCall& call)>;
  // The actor number of the current master client, 0 when none.
  using MasterActor = std::function<std::int32_t()>;

  explicit NetworkedCalls(MasterActor masterActor);

  // Declares a call; a name registered twice is a programming error and throws.
  void Register(std::string method, Sender sender, Handler handler);
  // Runs the call's handler when its name is known and its sender allowed; false otherwise.
  bool Dispatch(const engine::net::NetCall& call) const;
  // The hub's way in: Dispatch.
  void Receive(const engine::net::NetCall& call) override { Dispatch(call); }
  bool Contains(std::string_view method) const;
  std::vector<std::string> Methods() const;

 private:
  struct Entry {
    Sender sender;
    Handler handler;
  };

  bool SenderAllowed(const Entry& entry, const engine::net::NetCall& call) const;
  static void Reject(const engine::net::NetCall& call, std::string_view why);

  MasterActor masterActor_;
  std::map<std::string, Entry, std::less<>> calls_;
};

}  // namespace daifugo::app
