#pragma once
// The networked calls online play declares, for the composition root's table of calls: each
// with who may send it and a handler that checks the arguments' types and the sender's claim
// (a call about a member only from that member; a start only from a seated member) before the
// roster or the ready synchronisation sees it.

#include <functional>
#include <string>
#include <vector>

#include "engine/net/NetTypes.h"

namespace daifugo {

class OnlineCalls {
 public:
  struct Declared {
    std::string method;
    bool masterOnly = false;  // accepted only from the current master client
    std::function<void(const engine::net::NetCall&)> handler;
  };

  OnlineCalls() = delete;

  // The ten calls of the roster and the ready synchronisation.
  static std::vector<Declared> List();
  // True when the arguments have exactly these types, in order.
  template <class... T>
  static bool ArgsAre(const engine::net::CallArgs& args) {
    if (args.size() != sizeof...(T)) return false;
    std::size_t i = 0;
    return (std::holds_alternative<T>(args[i++]) && ...);
  }
};

}  // namespace daifugo
