// The composition root the client starts from: the game-server client answers the service
// accessors, the shared templates are registered, and everything is uninstalled when it goes.
#include <gtest/gtest.h>

#include "app/CompositionRoot.h"
#include "engine/HeadlessRunner.h"
#include "engine/Templates.h"
#include "foundation/storage/RecordLabels.h"
#include "foundation/storage/SaveManager.h"
#include "server/DataFolderScope.h"
#include "server/WindowHikitugiCode.h"
#include "services/CallTable.h"
#include "services/GameServer.h"
#include "services/MusicTracks.h"
#include "services/OnlinePlay.h"
#include "services/PushNotifications.h"
#include "services/Screens.h"
#include "services/Services.h"
#include "social/BlockListManager.h"
#include "social/FriendsManager.h"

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

// The records an account leaves on the device: after a transfer none is there.
TEST(CompositionRootTest, TheAccountTransferLeavesNoRecordOfTheOldAccount) {
  testing::DataFolderScope folder;
  engine::HeadlessRunner runner;
  CompositionRoot root;
  FriendsManager::instance();
  BlockListManager::instance();
  const std::vector<std::uint8_t> bytes{1, 2, 3};
  constexpr std::string_view kLabels[] = {RecordLabels::kHistory, RecordLabels::kFriendSelection,
                                          RecordLabels::kFriends, RecordLabels::kBlockList,
                                          RecordLabels::kPendingUploads};
  for (std::string_view label : kLabels) SaveManager::Save(label, bytes);
  WindowHikitugiCode::ClearAppCache();
  for (std::string_view label : kLabels) EXPECT_FALSE(SaveManager::Exists(label)) << label;
}

TEST(CompositionRootTest, LeavesNothingTheRunningAppNeedsUnset) {
  CompositionRoot root;
  EXPECT_EQ(root.Missing(), std::vector<std::string>{});
}

// A seam the running app leaves open is named, so the test above fails for it.
TEST(CompositionRootTest, NamesAnInterfaceLeftUninstalled) {
  struct Case {
    void (*uninstall)();
    const char* name;
  };
  const Case cases[] = {
      {[] { services::Services::Install(static_cast<services::OnlinePlay*>(nullptr)); },
       "OnlinePlay"},
      {[] { services::Services::Install(static_cast<services::Screens*>(nullptr)); }, "Screens"},
      {[] { services::Services::Install(static_cast<services::PushNotifications*>(nullptr)); },
       "PushNotifications"},
      {[] { services::Services::Install(static_cast<services::MusicTracks*>(nullptr)); },
       "MusicTracks"},
      {[] { services::Services::Install(static_cast<services::CallTable*>(nullptr)); },
       "CallTable"},
  };
  for (const Case& c : cases) {
    CompositionRoot root;
    c.uninstall();
    EXPECT_EQ(root.Missing(), std::vector<std::string>{c.name});
  }
}

}  // namespace
}  // namespace daifugo::app
