#pragma once
// The HTTP side of the game server: "POST /index.php/<action>" with a MessagePack body, answered
// by the action handler. Bodies above the size cap are refused with the protocol's error block
// before they are read whole.

#include <atomic>
#include <memory>
#include <string>

#include "ActionHandler.h"
#include "ServerSettings.h"

namespace httplib {
class Server;
}

namespace daifugo::gameserver {

class HttpFront {
 public:
  HttpFront(ActionHandler& handler, const ServerSettings& settings);
  ~HttpFront();

  // Binds to the settings' host and port; returns the bound port, or -1.
  int Bind();
  // Serves until Stop; returns false when serving failed.
  bool Serve();
  // Safe from any thread.
  void Stop();

 private:
  void Route();

  ActionHandler& handler_;
  const ServerSettings& settings_;
  std::unique_ptr<httplib::Server> server_;
  std::atomic<bool> stopping_{false};
};

}  // namespace daifugo::gameserver
