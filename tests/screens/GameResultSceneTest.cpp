// The "GameResult" scene on a seeded match history: a practice game keeps its computer
// players, the history window lists the rounds newest first, and the title button leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/SceneManager.h"
#include "engine/ui/UiTestDriver.h"
#include "foundation/ui/FoundationTemplates.h"
#include "records/HistoryManager.h"
#include "screens/records/GameResultController.h"
#include "screens/records/PlayerViewGameResult.h"
#include "server/DataFolderScope.h"
#include "server/UiScene.h"
#include "services/Ads.h"
#include "services/OnlinePlay.h"
#include "services/Screens.h"
#include "services/Services.h"

namespace daifugo {
namespace {

constexpr std::int32_t kCom = 2147483645;

struct RecordingScreens : services::Screens {
  void LoadLevel(const std::string& next, bool, bool) override { loaded.push_back(next); }
  std::vector<std::string> loaded;
};
struct ModeOnline : services::OnlinePlay {
  services::LobbyMode mode = services::LobbyMode::Standalone;
  services::LobbyMode Mode() const override { return mode; }
};
struct RecordingAds : services::Ads {
  void SetVisible(bool visible) override { calls.push_back(visible ? "SetVisible" : "Hide"); }
  void CreateBannerKestrel() override { calls.push_back("CreateBannerKestrel"); }
  std::vector<std::string> calls;
};

PlayData Round(int number, const std::vector<std::pair<std::int32_t, int>>& totals) {
  PlayData round;
  round.round = number;
  round.mode = services::LobbyMode::Standalone;
  for (const auto& [id, point] : totals) {
    PlayData::Player p;
    p.uniqueId = id;
    p.name = id == 1 ? "あなた" : "COM";
    p.pointOfGame = point;
    round.playerList.push_back(p);
  }
  return round;
}

class GameResultSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    services::Services::Install(&screens_);
    services::Services::Install(&online_);
    services::Services::Install(&ads_);
    FoundationTemplates::EnsureRegistered();
    GameResultController::RegisterTemplates();
    engine::SceneManager::Register(std::string(GameResultController::kSceneName),
                                   GameResultController::BuildScene);
    HistoryManager& history = *HistoryManager::instance();
    history.playDatas = {Round(1, {{1, 2}, {kCom, -2}}), Round(2, {{1, 3}, {kCom, -3}})};
    history.audiences.clear();
  }
  void TearDown() override {
    HistoryManager::instance()->playDatas.clear();
    services::Services::UninstallAll();
  }
  GameResultController* Controller() {
    engine::Object* o = engine::Object::Find("GameResultController");
    return o ? o->GetComponent<GameResultController>() : nullptr;
  }

  testing::DataFolderScope folder_;
  testing::UiScene scene_;
  RecordingScreens screens_;
  ModeOnline online_;
  RecordingAds ads_;
};

TEST_F(GameResultSceneTest, APracticeGameShowsPlayersWithComputersThenHistoryThenTitle) {
  engine::SceneManager::LoadScene(std::string(GameResultController::kSceneName));
  scene_.Frames(40);
  GameResultController* ctl = Controller();
  ASSERT_NE(ctl, nullptr);
  ASSERT_EQ(ctl->players.size(), 2u);
  EXPECT_EQ(ctl->players[0].point, 3);
  EXPECT_EQ(ctl->players[1].uniqueId, kCom);
  EXPECT_EQ(PlayerViewGameResult::BadgeSprite(PlayerViewGameResult::GetRelation(kCom)),
            std::string("label_com"));
  EXPECT_FALSE(ctl->buttonPlayersBack->activeSelf());
  EXPECT_EQ(ads_.calls, (std::vector<std::string>{"SetVisible", "CreateBannerKestrel"}));
  EXPECT_TRUE(scene_.Snapshot("game_result_players.png"));

  ASSERT_TRUE(scene_.driver->PressButton("UIRoot/WindowPlayers/ButtonNext"));
  scene_.Frames(2);
  EXPECT_EQ(ctl->rounds.front().round, 2);
  EXPECT_EQ(engine::ui::UiTestDriver::ReadLabel("UIRoot/WindowHistory/List/ScrollView/Row0/Round"),
            "Round:2");
  EXPECT_TRUE(scene_.Snapshot("game_result_history.png"));
  ASSERT_TRUE(scene_.driver->PressButton("UIRoot/WindowHistory/ButtonTitle"));
  EXPECT_EQ(screens_.loaded, std::vector<std::string>{"Title"});
}

TEST_F(GameResultSceneTest, ButtonsOfOthersFollowTheGameMode) {
  struct Case {
    bool offerFriend;
    const char* sprite;
  };
  for (const Case& c : std::vector<Case>{{true, "button_request"}, {false, "button_block"}}) {
    EXPECT_STREQ(PlayerViewGameResult::ButtonSprite(c.offerFriend), c.sprite);
  }
  EXPECT_EQ(PlayerViewGameResult::GetRelation(42), PlayerViewGameResult::Relation::Others);
}

}  // namespace
}  // namespace daifugo
