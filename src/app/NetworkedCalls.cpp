/*
 * Routes an arriving call to the handler registered under its method name, once its sender has
 * passed that entry's check. An unknown name or a refused sender ends in a logged warning and a
 * false result, and the handler does not run.
 */
#include "app/NetworkedCalls.h"

#include <stdexcept>

#include "engine/Log.h"

namespace daifugo::app {

NetworkedCalls::NetworkedCalls(MasterActor masterActor) : masterActor_(std::move(masterActor)) {}

void NetworkedCalls::Register(std::string method, Sender sender, Handler handler) {
  // Checked first because emplace would silently keep the earlier entry and drop the new handler.
  if (calls_.contains(method)) throw std::logic_error("networked call registered twice: " + method);
  calls_.emplace(std::move(method), Entry{sender, std::move(handler)});
}

bool NetworkedCalls::Dispatch(const engine::net::NetCall& call) const {
  auto it = calls_.find(call.method);
  if (it == calls_.end()) {
    Reject(call, "no such call");
    return false;
  }
  if (!SenderAllowed(it->second, call)) {
    Reject(call, "sender not allowed");
    return false;
  }
  it->second.handler(call);
  return true;
}

bool NetworkedCalls::Contains(std::string_view method) const {
  return calls_.find(method) != calls_.end();
}

std::vector<std::string> NetworkedCalls::Methods() const {
  std::vector<std::string> out;
  for (const auto& [name, entry] : calls_) out.push_back(name);
  return out;
}

bool NetworkedCalls::SenderAllowed(const Entry& entry, const engine::net::NetCall& call) const {
  // A call without a sender is refused even where the entry admits anyone.
  if (call.sender == nullptr) return false;
  if (entry.sender == Sender::Anyone) return true;
  // Asked anew for each call, so a change of master counts from the next one. No master gives 0,
  // which must not match a sender whose actor number is 0.
  const std::int32_t master = masterActor_ ? masterActor_() : 0;
  return master != 0 && call.senderActor == master;
}

void NetworkedCalls::Reject(const engine::net::NetCall& call, std::string_view why) {
  engine::LogWarning("networked call " + call.method + " from actor " +
                     std::to_string(call.senderActor) + " refused: " + std::string(why));
}

}  // namespace daifugo::app
