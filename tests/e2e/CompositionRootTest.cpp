// The composition root the client starts from: the game-server client answers the service
// accessors, the shared templates are registered, and everything is uninstalled when it goes.
#include <gtest/gtest.h>

#include "app/CompositionRoot.h"
#include "engine/Templates.h"
#include "services/GameServer.h"
#include "services/Services.h"

namespace daifugo::app {
namespace {

TEST(CompositionRootTest, InstallsTheImplementationsAndRegistersTheTemplates) {
  const services::GameServer* fallback = &services::Services::Server();
  {
    CompositionRoot root;
    EXPECT_NE(&services::Services::Server(), fallback);
    EXPECT_NE(dynamic_cast<const GameServerService*>(&services::Services::Server()), nullptr);
    for (const char* name : {"Dialog", "DialogConnecting", "PlayerView", "Singletons/SoundManager"})
      EXPECT_TRUE(engine::Templates::Exists(name)) << name;
  }
  EXPECT_EQ(&services::Services::Server(), fallback);
}

TEST(CompositionRootTest, LeavesNothingTheRunningAppNeedsUnset) {
  CompositionRoot root;
  EXPECT_EQ(root.Missing(), std::vector<std::string>{});
}

}  // namespace
}  // namespace daifugo::app
