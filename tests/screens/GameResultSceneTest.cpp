// The "GameResult" scene on a seeded match history: a practice game keeps its computer
// players, the history window lists the rounds newest first, and the title button leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/SceneManager.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiTestDriver.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/FoundationTemplates.h"
#include "foundation/ui/ScreenFitters.h"
#include "records/HistoryManager.h"
#include "records/RankingManager.h"
#include "screens/records/GameResultController.h"
#include "screens/records/PlayerViewGameResult.h"
#include "screens/records/RankingController.h"
#include "screens/records/RankingViewGameResult.h"
#include "screens/records/WindowPlayDataDetail.h"
#include "server/DataFolderScope.h"
#include "server/TemporaryData.h"
#include "server/UiScene.h"
#include "services/AbsentAds.h"
#include "services/AbsentOnlinePlay.h"
#include "services/AbsentScreens.h"
#include "services/Ads.h"
#include "services/OnlinePlay.h"
#include "services/Screens.h"
#include "services/Services.h"

namespace daifugo {
namespace {

constexpr std::int32_t kCom = 2147483645;

// Keeps the names of the requested scenes instead of loading them, so a test can check where a
// button leads while the result scene stays up.
struct RecordingScreens : services::AbsentScreens {
  void LoadLevel(const std::string& next, bool, bool) override { loaded.push_back(next); }
  std::vector<std::string> loaded;
};
// Supplies the lobby mode and counts the round-count resets, which should happen on the way to the
// title only when a source version is set.
struct ModeOnline : services::AbsentOnlinePlay {
  services::LobbyMode mode = services::LobbyMode::Standalone;
  services::LobbyMode Mode() const override { return mode; }
  void ResetRoundCountNow() override { ++roundCountResets; }
  int roundCountResets = 0;
};
// Writes the ad calls into one list, so that their order can be compared as well as their
// presence. The two banners get different words: "SetVisible" or "Hide" for one, "ShowKestrel" or
// "HideKestrel" for the other.
struct RecordingAds : services::AbsentAds {
  void SetVisible(bool visible) override { calls.push_back(visible ? "SetVisible" : "Hide"); }
  void CreateBannerKestrel() override { calls.push_back("CreateBannerKestrel"); }
  void SetVisibleKestrel(bool visible) override {
    calls.push_back(visible ? "ShowKestrel" : "HideKestrel");
  }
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
  // Services and templates are put in place before a test loads the scene. The scene itself is
  // only registered here, so a test can still change the history or the rankings first.
  void SetUp() override {
    services::Services::Install(&screens_);
    services::Services::Install(&online_);
    services::Services::Install(&ads_);
    FoundationTemplates::EnsureRegistered();
    GameResultController::RegisterTemplates();
    engine::SceneManager::Register(std::string(GameResultController::kSceneName),
                                   GameResultController::BuildScene);
    HistoryManager& history = *HistoryManager::instance();
    // The rounds are stored oldest first. The players list takes its totals from the last one, 3
    // and -3, while the history window turns the order round.
    history.playDatas = {Round(1, {{1, 2}, {kCom, -2}}), Round(2, {{1, 3}, {kCom, -3}})};
    history.audiences.clear();
  }
  void TearDown() override {
    HistoryManager::instance()->playDatas.clear();
    // The services were installed by address and point at members of this fixture, so they are
    // removed while those members still exist.
    services::Services::UninstallAll();
  }
  // Null until the scene has been loaded.
  GameResultController* Controller() {
    engine::Object* o = engine::Object::Find("GameResultController");
    return o ? o->GetComponent<GameResultController>() : nullptr;
  }

  // Members are built in this order and destroyed in reverse, so the data folder is there before
  // the scene starts and outlasts it.
  testing::DataFolderScope folder_;
  testing::UiScene scene_;
  RecordingScreens screens_;
  ModeOnline online_;
  RecordingAds ads_;
};

// The scene's title follows the lobby mode; on a tall screen the root gains height and the tips
// under the windows keep to their fitted place above the design's bottom (between the banners),
// lifted above the extra height.
TEST(GameResultTallTest, TheTitleFollowsTheModeAndTheTipsKeepToTheDesignsBottom) {
  testing::DataFolderScope folder;
  // Taller than the 640 by 1136 design, which leaves 1280 - 1136 = 144 extra units of height. The
  // fixture is not used because its scene is created without this size.
  testing::UiScene scene(640, 1280);
  RecordingScreens screens;
  ModeOnline online;
  // A password game shares the friends title; the round header likewise uses one text for both
  // modes.
  online.mode = services::LobbyMode::Password;
  services::Services::Install(&screens);
  services::Services::Install(&online);
  FoundationTemplates::EnsureRegistered();
  GameResultController::RegisterTemplates();
  engine::SceneManager::Register(std::string(GameResultController::kSceneName),
                                 GameResultController::BuildScene);
  HistoryManager::instance()->playDatas = {Round(1, {{1, 2}, {kCom, -2}})};
  HistoryManager::instance()->audiences.clear();
  engine::SceneManager::LoadScene(std::string(GameResultController::kSceneName));
  scene.Frames(10);
  engine::Object* title = engine::Object::Find("UIRoot/SceneTitle");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetComponent<engine::ui::Sprite>()->spriteName(), "subtitle_friend");
  engine::Object* tips = engine::Object::Find("UIRoot/Tips");
  ASSERT_NE(tips, nullptr);
  auto* anchor = tips->GetComponent<engine::ui::Anchor>();
  ASSERT_NE(anchor, nullptr);
  // The design height at this width is 640 * 1136 / 640 = 1136. Half of the extra 144 is 72, and
  // as a share of the screen height that is 72 / 1280 = 0.05625.
  EXPECT_NEAR(anchor->relativeOffset.y, (1280.0f - 640.0f * 1136 / 640) * 0.5f / 1280, 1e-6);
  EXPECT_NEAR(tips->localPosition().y, ScreenFitters::FittedY(-420, 100), 0.5);
  // The design's bottom edge is at -568, half of 1136 below the centre, and the strip above it is
  // 100 high. The tips, taken as reaching 20 below their position, must therefore sit higher than
  // -448.
  EXPECT_GT(tips->localPosition().y - 20, -568 + 100);  // above the in-house banner's strip
  HistoryManager::instance()->playDatas.clear();
  // The fakes are local variables, so they must be uninstalled before the test returns.
  services::Services::UninstallAll();
}

TEST_F(GameResultSceneTest, APracticeGameShowsPlayersWithComputersThenHistoryThenTitle) {
  engine::SceneManager::LoadScene(std::string(GameResultController::kSceneName));
  scene_.Frames(40);
  GameResultController* ctl = Controller();
  ASSERT_NE(ctl, nullptr);
  ASSERT_EQ(ctl->players.size(), 2u);
  // 3 is the user's total in round 2; a 2 here would mean that the first round had been used.
  EXPECT_EQ(ctl->players[0].point, 3);
  // The computer player is kept because the mode is Standalone; in the other modes its row is left
  // out.
  EXPECT_EQ(ctl->players[1].uniqueId, kCom);
  EXPECT_EQ(PlayerViewGameResult::BadgeSprite(PlayerViewGameResult::GetRelation(kCom)),
            std::string("label_com"));
  // A practice game opens straight on the players, so there is no earlier window to return to.
  // After a nationwide game the rankings come first and the button is active.
  EXPECT_FALSE(ctl->buttonPlayersBack->activeSelf());
  // The whole list is compared, so an extra ad call while the scene opens would fail the test too.
  EXPECT_EQ(ads_.calls, (std::vector<std::string>{"SetVisible", "CreateBannerKestrel"}));
  EXPECT_TRUE(scene_.Snapshot("game_result_players.png"));
  // A computer player's icon opens no pop-up.
  ASSERT_TRUE(scene_.driver->PressButton("UIRoot/WindowPlayers/List/ScrollView/Row1/Icon"));
  scene_.Frames(5);
  EXPECT_EQ(engine::Object::Find("UIRoot/WindowPlayerDitail"), nullptr);

  ASSERT_TRUE(scene_.driver->PressButton("UIRoot/WindowPlayers/ButtonNext"));
  scene_.Frames(2);
  // Seeded as 1 then 2, the rounds are held newest first, so round 2 leads both the list and the
  // window.
  EXPECT_EQ(ctl->rounds.front().round, 2);
  EXPECT_EQ(engine::ui::UiTestDriver::ReadLabel("UIRoot/WindowHistory/List/ScrollView/Row0/Round"),
            "Round:2");
  EXPECT_TRUE(scene_.Snapshot("game_result_history.png"));
  ASSERT_TRUE(scene_.driver->PressButton("UIRoot/WindowHistory/ButtonTitle"));
  EXPECT_EQ(screens_.loaded, std::vector<std::string>{"Title"});
  EXPECT_EQ(online_.roundCountResets, 0);  // no source version known
}

TEST_F(GameResultSceneTest, GoingToTheTitleWithASourceVersionResetsTheRoundCount) {
  engine::SceneManager::LoadScene(std::string(GameResultController::kSceneName));
  scene_.Frames(40);
  ASSERT_NE(Controller(), nullptr);
  // Set on an instance shared by the whole program, so it is put back to 0 straight after the
  // call; a left-over value would make the practice test above count a reset it doesn't expect.
  TemporaryData::Instance().sourceVer = 3;
  Controller()->GoToTitle();
  TemporaryData::Instance().sourceVer = 0;
  EXPECT_EQ(screens_.loaded, std::vector<std::string>{"Title"});
  EXPECT_EQ(online_.roundCountResets, 1);
}

TEST_F(GameResultSceneTest, AHistoryRowOpensItsRoundPopUpWithoutTheCrossPromotionBanner) {
  engine::SceneManager::LoadScene(std::string(GameResultController::kSceneName));
  scene_.Frames(40);
  ASSERT_TRUE(scene_.driver->PressButton("UIRoot/WindowPlayers/ButtonNext"));
  scene_.Frames(2);
  EXPECT_EQ(engine::ui::UiTestDriver::ReadLabel("UIRoot/Tips"),
            std::string(GameResultController::kTipsHistory));
  // Drops the calls made while the scene opened, so the exact comparisons below see only what the
  // pop-up causes.
  ads_.calls.clear();
  // Newest first puts round 2 in Row0 and round 1 in Row1, hence the ROUND:1 expected in the
  // header.
  ASSERT_TRUE(scene_.driver->PressButton("UIRoot/WindowHistory/List/ScrollView/Row1/ButtonDetail"));
  scene_.Frames(2);
  engine::Object* popUp = engine::Object::Find("UIRoot/WindowPlayDataDetail");
  ASSERT_NE(popUp, nullptr);
  const std::string header =
      *engine::ui::UiTestDriver::ReadLabel("UIRoot/WindowPlayDataDetail/Header");
  EXPECT_NE(header.find("一人で練習 ROUND:1\r\n"), std::string::npos) << header;
  // Two players fill Card0 and Card1, and Card2, checked below, stays hidden.
  EXPECT_TRUE(popUp->FindChild("Card1")->activeSelf());
  // The history row shows one icon per player of its round.
  engine::Object* row = engine::Object::Find("UIRoot/WindowHistory/List/ScrollView/Row1");
  EXPECT_TRUE(row->FindChild("Icon1")->activeSelf());
  EXPECT_FALSE(row->FindChild("Icon2")->activeSelf());
  EXPECT_FALSE(popUp->FindChild("Card2")->activeSelf());
  EXPECT_EQ(ads_.calls, std::vector<std::string>{"HideKestrel"});
  EXPECT_TRUE(scene_.Snapshot("game_result_round.png"));
  ASSERT_TRUE(scene_.driver->PressButton("UIRoot/WindowPlayDataDetail/ButtonBack"));
  // One frame is run so that the closed pop-up is gone before it is looked up.
  scene_.Frames(1);
  EXPECT_EQ(engine::Object::Find("UIRoot/WindowPlayDataDetail"), nullptr);
  // The list was not cleared in between, so it holds the whole pair: the banner is hidden on
  // opening and shown again on closing.
  EXPECT_EQ(ads_.calls, (std::vector<std::string>{"HideKestrel", "ShowKestrel"}));
}

TEST_F(GameResultSceneTest, TheRoundHeaderNamesTheModeAndAnUnknownModeIsAnError) {
  PlayData round = Round(3, {{1, 0}});
  round.time = 638400000000000000;  // a fixed local date-time
  // The line break in front of the mode text in the search shows that the mode starts a line of
  // its own. For the date, only the presence of the year sign is checked, not the value.
  for (const auto& [mode, text] : std::vector<std::pair<PlayData::Mode, std::string>>{
           {PlayData::Mode::Zenkoku, "全国対戦"},
           {PlayData::Mode::Friends, "友達と対戦"},
           {PlayData::Mode::Password, "友達と対戦"},
           {PlayData::Mode::Standalone, "一人で練習"}}) {
    round.mode = mode;
    const std::string header = WindowPlayDataDetail::HeaderText(round);
    EXPECT_NE(header.find("\r\n" + text + " ROUND:3\r\n"), std::string::npos) << header;
    EXPECT_NE(header.find("年"), std::string::npos);
  }
  try {
    // 9 stands for no mode the header knows, so ModeText must throw instead of returning a text.
    // ADD_FAILURE is reached only if it returns, and the message must carry the number.
    WindowPlayDataDetail::ModeText(static_cast<PlayData::Mode>(9));
    ADD_FAILURE();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "mode=9");
  }
}

TEST_F(GameResultSceneTest, TheNationwideWindowListsReportedRankingsAndOffersTheRankingScreen) {
  RankingMasterData month;
  month.rankingId = "10";
  month.name = "今月のランキング";
  RankingMasterData event;
  event.rankingId = "30";
  event.name = "イベント";
  RankingManager::instance()->masters = {month, event};
  HistoryManager& history = *HistoryManager::instance();
  // The third value is the points this game added to the ranking: 5 for "10" becomes "+5p". The
  // entry "20" is there to be skipped, as no master has that id.
  history.rankingReportResults = {{"10", "g", 5}, {"30", "g", 2}, {"20", "g", 9}};
  engine::SceneManager::LoadScene(std::string(GameResultController::kSceneName));
  scene_.Frames(40);
  GameResultController* ctl = Controller();
  // Called by hand because the fixture's mode is Standalone, which opens on the players and not on
  // the rankings.
  ctl->OpenZenkoku();
  // "20" has no master, "40" no report entry: both skipped; the rest by id, descending.
  ctl->CreateViews({{"10", 3, 120}, {"20", 1, 50}, {"30", 12, 40}, {"40", 2, 10}});
  scene_.Frames(2);
  // "30" sorts before "10", so the event is cell 0000 although its master and its result come
  // later in their lists.
  EXPECT_EQ(engine::ui::UiTestDriver::ReadLabel("UIRoot/WindowZenkoku/Grid/0000/Name"), "イベント");
  // Cell 0001 is ranking "10" and joins two sources: the gain 5 from the report and the total 120
  // from the values given to CreateViews.
  EXPECT_EQ(engine::ui::UiTestDriver::ReadLabel("UIRoot/WindowZenkoku/Grid/0001/Point"), "+5p");
  EXPECT_EQ(engine::ui::UiTestDriver::ReadLabel("UIRoot/WindowZenkoku/Grid/0001/Total"), "120p");
  // Four results went in and two were skipped, so the grid must end after 0001.
  EXPECT_EQ(engine::Object::Find("UIRoot/WindowZenkoku/Grid/0002"), nullptr);
  EXPECT_EQ(engine::ui::UiTestDriver::ReadLabel("UIRoot/Tips"),
            std::string(GameResultController::kTipsZenkoku));
  EXPECT_TRUE(scene_.Snapshot("game_result_zenkoku.png"));

  // Cell 0001 belongs to "10", so that is the master the ranking screen must receive after Yes.
  ASSERT_TRUE(scene_.driver->PressButton("UIRoot/WindowZenkoku/Grid/0001/ButtonDetail"));
  scene_.Frames(15);
  EXPECT_TRUE(scene_.Snapshot("game_result_zenkoku_question.png"));
  ASSERT_TRUE(scene_.driver->PressButton("ButtonYes"));
  scene_.Frames(15);
  ASSERT_TRUE(RankingController::targetMaster().has_value());
  EXPECT_EQ(RankingController::targetMaster()->rankingId, "10");
  EXPECT_EQ(screens_.loaded, std::vector<std::string>{"Ranking"});
  // The target is held statically so that it survives the change of scene; it is reset here so
  // that later tests don't start with it.
  RankingController::targetMaster().reset();
  history.rankingReportResults.clear();
  RankingManager::instance()->masters.clear();
}

TEST_F(GameResultSceneTest, ButtonsOfOthersFollowTheGameMode) {
  struct Case {
    bool offerFriend;
    const char* sprite;
  };
  // The flag alone picks the sprite: true where a friend request is offered, false where a block
  // is.
  for (const Case& c : std::vector<Case>{{true, "button_request"}, {false, "button_block"}}) {
    EXPECT_STREQ(PlayerViewGameResult::ButtonSprite(c.offerFriend), c.sprite);
  }
  // 42 is not the computer player's id, and nothing in this test makes it a friend or blocks it,
  // so it falls into the general case.
  EXPECT_EQ(PlayerViewGameResult::GetRelation(42), PlayerViewGameResult::Relation::Others);
}

}  // namespace
}  // namespace daifugo
