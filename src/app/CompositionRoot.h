#pragma once
// The client put together: the implementations of the service interfaces created and
// installed, every scene and template registered, and the table of networked calls. main()
// and the end-to-end tests make one before the first scene loads; it uninstalls what it
// installed when it goes.

#include <string>
#include <vector>

#include "ads/AdsService.h"
#include "app/NetworkedCalls.h"
#include "online/OnlinePlayService.h"
#include "records/RecordsService.h"
#include "screens/ScreensService.h"
#include "screens/push/PushService.h"
#include "server/BundleMusic.h"
#include "server/GameServerService.h"
#include "social/SocialService.h"

namespace daifugo::app {

class CompositionRoot {
 public:
  CompositionRoot();
  ~CompositionRoot();
  CompositionRoot(const CompositionRoot&) = delete;
  CompositionRoot& operator=(const CompositionRoot&) = delete;

  NetworkedCalls& networkedCalls() { return calls_; }
  // What the running app needs installed and finds missing: each interface of the services and
  // each scene builder, by name; empty when all are there.
  std::vector<std::string> Missing() const;

 private:
  void Install();
  void RegisterNetworkedCalls();

  GameServerService gameServer_;
  OnlinePlayService online_;
  RecordsService records_;
  SocialService social_;
  AdsService ads_;
  ScreensService screens_;
  PushService push_;
  BundleMusic music_;
  NetworkedCalls calls_;
};

}  // namespace daifugo::app
