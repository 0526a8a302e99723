#pragma once
// Stand-ins for what the game-server client calls of the subsystems above it: each forwards
// to a test's callback when one is set.

#include <functional>
#include <string>

#include "services/AbsentGameServer.h"
#include "services/AbsentScreens.h"
#include "services/GameServer.h"
#include "services/Screens.h"

namespace daifugo::testing {

struct HookedScreens : services::AbsentScreens {
  void ClearBootCount() override {
    if (onClearBootCount) onClearBootCount();
  }
  std::function<void()> onClearBootCount;
};

struct HookedGameServer : services::AbsentGameServer {
  void IconCacheSetBlock(const std::string& userId, bool block) override {
    if (onSetBlock) onSetBlock(userId, block);
  }
  std::function<void(const std::string&, bool)> onSetBlock;
};

}  // namespace daifugo::testing
