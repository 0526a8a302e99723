#pragma once
// The HTTP side of the ad server: the configuration request and the three result uploads
// under "/index.php/", and the promo banners under "/promo/NAME.png". It runs on the game
// server's guarded HTTP server (event-driven; connection caps, request deadline, body cap from
// the header, no shared port) and answers every request with a MessagePack map.

#include <memory>
#include <string>

#include "../gameserver/HttpRoutes.h"
#include "AdCatalog.h"
#include "AdResultStore.h"
#include "AdResultUpload.h"
#include "AdServerSettings.h"

namespace daifugo::gameserver {
class GuardedServer;
}

namespace daifugo::adserver {

class AdServerFront {
 public:
  AdServerFront(const AdServerSettings& settings, AdResultStore& store);
  ~AdServerFront();

  int Bind();
  bool Serve();
  void Stop();

  // The answer to a POST of `action` with `body` (the switches, or the configuration).
  std::string Answer(const std::string& action, const std::string& body) const;

 private:
  void Route();

  const AdServerSettings& settings_;
  gameserver::HttpGuardSettings guard_;
  AdResultStore& store_;
  AdCatalog catalog_;
  AdResultUpload upload_;
  gameserver::HttpRoutes routes_;
  std::unique_ptr<gameserver::GuardedServer> server_;
  int port_ = 0;
};

}  // namespace daifugo::adserver
