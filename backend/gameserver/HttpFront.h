#pragma once
// The HTTP side of the game server: "POST /index.php/<action>" with a MessagePack body, answered
// by the action handler, on the event-driven guarded server: a connection waiting for its
// client holds no thread, and the actions run on the server's threads as their requests
// arrive. Bodies above the size cap and clients above the request rate are refused with the
// protocol's error block.

#include <memory>
#include <string>

#include "ActionHandler.h"
#include "HttpRoutes.h"
#include "RateLimiter.h"
#include "ServerSettings.h"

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
  HttpReply Action(const HttpRequest& request, const std::string& action);

  ActionHandler* handler_ = nullptr;
  const ServerSettings& settings_;
  RateLimiter requests_;
  HttpRoutes routes_;
  std::unique_ptr<GuardedServer> server_;
};

}  // namespace daifugo::gameserver
