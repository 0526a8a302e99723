#pragma once
// The HTTP side of the game server: "POST /index.php/<action>" with a MessagePack body, answered
// by the action handler. Each connection has a thread of its own for reading and writing; the
// actions run under the worker slots, in arrival order. Bodies above the size cap and clients
// above the request rate are refused with the protocol's error block.

#include <atomic>
#include <memory>
#include <string>

#include "ActionHandler.h"
#include "RateLimiter.h"
#include "ServerSettings.h"
#include "WorkerSlots.h"

namespace daifugo::gameserver {

class GuardedServer;

class HttpFront {
 public:
  explicit HttpFront(const ServerSettings& settings);
  ~HttpFront();

  // Binds to the settings' host and port; returns the bound port, or -1.
  int Bind();
  // Serves the handler's actions until Stop; returns false when serving failed.
  bool Serve(ActionHandler& handler);
  // Safe from any thread.
  void Stop();

 private:
  void Route();

  ActionHandler* handler_ = nullptr;
  const ServerSettings& settings_;
  WorkerSlots workers_;
  RateLimiter requests_;
  std::unique_ptr<GuardedServer> server_;
  std::atomic<bool> stopping_{false};
};

}  // namespace daifugo::gameserver
