// The "Ranking" scene against the local game server: other devices' scores reported by real
// requests, then the scene opened on the user's device.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/DataFolder.h"
#include "engine/Preferences.h"
#include "engine/SceneManager.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpEngineBinding.h"
#include "engine/ui/UiTestDriver.h"
#include "foundation/ui/FoundationTemplates.h"
#include "gameserver/GameServerProcess.h"
#include "records/RankingManager.h"
#include "records/RecordsService.h"
#include "rules/RuleString.h"
#include "screens/records/PlayerViewRanking.h"
#include "screens/records/RankingController.h"
#include "screens/records/WindowRanking.h"
#include "screens/records/WindowRankingTop.h"
#include "server/AppServerData.h"
#include "server/ClientReset.h"
#include "server/ConnectorGetStatus.h"
#include "server/GameServerService.h"
#include "server/UiScene.h"
#include "services/AbsentScreens.h"
#include "services/Screens.h"
#include "services/Services.h"

namespace daifugo {
namespace {

using Type = WindowRanking::ViewData::Type;

// Notes the requested scene names instead of loading them, so a test can check where a button
// leads while its own scene stays in place.
struct RecordingScreens : services::AbsentScreens {
  void LoadLevel(const std::string& next, bool, bool) override { loaded.push_back(next); }
  std::vector<std::string> loaded;
};

// Each test gets its own server and plays several devices in turn within one process. The client
// acts as whichever device signed in last.
class RankingSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<testing::GameServerProcess>(folder_.path(), "");
    FoundationTemplates::EnsureRegistered();
    PlayerViewRanking::RegisterTemplate();
    // The scene is opened by name later, so its builder has to be registered first.
    engine::SceneManager::Register(std::string(RankingController::kSceneName),
                                   RankingController::BuildScene);
    // The target master is shared static state that outlives a fixture; a leftover would decide
    // which ranking the next test opens.
    RankingController::targetMaster().reset();
  }
  // The installed services are members of this fixture, so they are withdrawn before those members
  // are destroyed.
  void TearDown() override { services::Services::UninstallAll(); }

  // A new client process on that device, signed in; its data in a folder of its own.
  void SignIn(const std::string& deviceId) {
    const std::filesystem::path data = folder_.path() / deviceId;
    std::filesystem::create_directories(data);
    // The folder must be set before the reload, so that the preferences come from this device and
    // not from the one signed in before.
    engine::DataFolder::SetPath(data);
    engine::Preferences::Reload();
    testing::ResetClientState(server_->base(), deviceId);
    services::Services::Install(&screens_);
    services::Services::Install(&records_);
    services::Services::Install(&gameServer_);
    auto* status = requests_->AddComponent<ConnectorGetStatus>();
    RunUntilDone(status->Connect(nullptr, false));
    // A failed ASSERT in a helper leaves only the helper; the calling test carries on and reports
    // its own failures as well.
    ASSERT_TRUE(AppServerData::instance().initialized());
  }
  // Scores are sent under the default rule, which the server counts in the free-rule rankings the
  // tests open.
  void Report(int points) {
    RunUntilDone(
        RankingManager::instance()->ReportScore(RuleString::Create(DfRule()), points, nullptr));
  }
  // Tasks advance as frames are run. The limit of 3000 frames turns a task that hangs into a
  // failure instead of an endless loop.
  void RunUntilDone(const engine::Task& task) {
    for (int i = 0; i < 3000 && !task.isDone(); ++i) scene_.Frames(1);
    ASSERT_TRUE(task.isDone());
  }
  // The condition is evaluated again after the loop, so one met on the last frame still counts; it
  // should have no side effects.
  bool RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 3000 && !done(); ++i) scene_.Frames(1);
    return done();
  }
  // Looks the window up afresh on each call, as a test may open the scene more than once; null
  // when the object or its component is absent.
  WindowRanking* Window() {
    engine::Object* o = engine::Object::Find("UIRoot/WindowRanking");
    return o ? o->GetComponent<WindowRanking>() : nullptr;
  }
  // Opens the scene and waits for its first rows.
  WindowRanking& OpenScene() {
    engine::SceneManager::LoadScene(std::string(RankingController::kSceneName));
    // Gives the load two frames to build the scene before the window is looked up.
    scene_.Frames(2);
    WindowRanking* window = Window();
    EXPECT_NE(window, nullptr);
    EXPECT_TRUE(RunUntil([&] { return !window->loading; }));
    scene_.Frames(30);  // the overlay's close animation
    return *window;
  }
  static std::vector<Type> Types(const WindowRanking& w) {
    std::vector<Type> out;
    for (const auto& v : w.viewDatas) out.push_back(v.type);
    return out;
  }
  // Seven other players above the user, in the free-rule rankings of this month and all time.
  void SeedStrangersAndSignInLast() {
    // The others score 8 down to 2 and the user 1, which puts the user at rank 8, outside the
    // first five rows.
    for (int i = 0; i < 7; ++i) {
      SignIn("device-other-" + std::to_string(i));
      Report(8 - i);
    }
    // Signing the user in last matters: the scene opened afterwards shows this device's view and
    // stores its preferences.
    SignIn("device-user");
    Report(1);
  }

  // Declared before the server, which works in this folder, so the folder is destroyed after it.
  testing::TempFolder folder_;
  std::unique_ptr<testing::GameServerProcess> server_;
  testing::UiScene scene_;
  // Its initializer uses the app of scene_, so scene_ has to be declared above it.
  engine::http::HttpEngineBinding http_{*scene_.app, engine::http::HttpClient::Instance()};
  engine::Object* requests_ = engine::Object::Create("Requests");
  RecordingScreens screens_;
  RecordsService records_;
  GameServerService gameServer_;
};

TEST_F(RankingSceneTest, OpensOnTheFreeRankingWithSeparatorAndMoreThenFriendsAndGetMore) {
  SeedStrangersAndSignInLast();
  WindowRanking& window = OpenScene();
  EXPECT_EQ(window.ruleType, RankingData::RuleType::Free);
  EXPECT_EQ(window.requestDataNum, 5);
  // Five requested rows, then the user at rank 8 behind a separator, then More for the ranks left
  // out.
  EXPECT_EQ(Types(window),
            (std::vector<Type>{Type::Player, Type::Player, Type::Player, Type::Player, Type::Player,
                               Type::Separator, Type::Player, Type::More}));
  // Five players and the separator take indexes 0 to 5, so the user's row is at 6.
  EXPECT_EQ(window.viewDatas[6].rank, 8);
  EXPECT_EQ(window.viewDatas[6].player.id, AppServerData::instance().userId());
  EXPECT_TRUE(scene_.Snapshot("ranking_separator_more.png"));

  // Get-more: every row as received, no More.
  window.OnGetMore();  // the More row's button
  ASSERT_TRUE(RunUntil([&] { return !window.loading; }));
  EXPECT_EQ(window.requestDataNum, 100);
  // The ranks now run from 1 to 8 without a gap, so the eight rows include no separator before the
  // user.
  EXPECT_EQ(window.viewDatas.size(), 8u);
  EXPECT_EQ(window.viewDatas.back().type, Type::Player);

  // The friends tab: only the user (no friends yet), stored at once.
  ASSERT_TRUE(scene_.driver->PressButton("UIRoot/WindowRanking/TabFriend"));
  ASSERT_TRUE(RunUntil([&] { return !window.loading; }));
  scene_.Frames(30);
  EXPECT_EQ(window.filteringType, RankingData::FilteringType::Friend);
  // Read right after the switch, with no save or reload by the test: the tab stores its choice
  // itself, 1 standing for friends.
  EXPECT_EQ(engine::Preferences::GetInt(WindowRanking::kKeyFilteringType), 1);
  ASSERT_EQ(window.viewDatas.size(), 1u);
  EXPECT_EQ(window.viewDatas[0].player.id, AppServerData::instance().userId());
  EXPECT_TRUE(scene_.Snapshot("ranking_friends.png"));

  // Back to the title.
  ASSERT_TRUE(scene_.driver->PressButton("UIRoot/WindowRanking/ButtonBack"));
  EXPECT_EQ(screens_.loaded, std::vector<std::string>{"Title"});
}

// Covers the stored choices from both sides: first written by clicks, then set by hand before the
// scene is opened again.
TEST_F(RankingSceneTest, ARestartReopensTheLastTabAndPeriodAndAnEmptyPeriodShowsNoRanking) {
  SeedStrangersAndSignInLast();
  {
    WindowRanking& window = OpenScene();
    // Two quick period clicks (the second before the overlay covers the buttons): both load,
    // one after the other, and the second stays.
    window.toggles[2]->OnClick();
    // A toggle's index is not the stored value: toggle 0 selects the all-time period, which the
    // preferences hold as 2.
    window.toggles[0]->OnClick();
    // Waiting for loading to end is not enough, since it can also be false between the two loads;
    // the period shows that the second one has arrived.
    ASSERT_TRUE(RunUntil(
        [&] { return !window.loading && window.timeType == RankingData::TimeType::Total; }));
    // Sixty further frames give a late answer the chance to overwrite the second choice, which the
    // checks below would reveal.
    scene_.Frames(60);
    ASSERT_FALSE(window.loading);
    EXPECT_EQ(window.timeType, RankingData::TimeType::Total);
    EXPECT_EQ(window.viewDatas.size(), 8u);  // all time: the seeded scores
  }
  // Last month has no scores: the no-ranking marker.
  engine::Preferences::Reload();
  EXPECT_EQ(engine::Preferences::GetInt(WindowRanking::kKeyTimeType), 2);
  // 1 selects last month. It has to be stored before the scene opens, because the window takes its
  // starting period from there.
  engine::Preferences::SetInt(WindowRanking::kKeyTimeType, 1);
  engine::Preferences::Save();
  WindowRanking& window = OpenScene();
  EXPECT_EQ(window.timeType, RankingData::TimeType::LastMonth);
  EXPECT_TRUE(window.viewDatas.empty());
  engine::Object* marker = engine::Object::Find("UIRoot/WindowRanking/NoRanking");
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_TRUE(scene_.Snapshot("ranking_none.png"));
}

TEST_F(RankingSceneTest, AMasterWithoutAPeriodIsLoadedAsItIsAndItsPeriodIsNeverStored) {
  SeedStrangersAndSignInLast();
  // A stored period that differs from the ranking opened below, so that any overwriting would
  // show.
  engine::Preferences::SetInt(WindowRanking::kKeyTimeType, 1);
  engine::Preferences::Save();
  RankingMasterData old;
  for (const RankingMasterData& m : RankingManager::instance()->masters) {
    if (m.rankingId == "free_total") old = m;
  }
  // A start 400 days after the earliest time fits none of the known periods, while the id still
  // names an existing ranking.
  old.startTime = RankingMasterData::Earliest() + std::chrono::hours(24 * 400);  // no period
  // Confirms the premise: if this master had a period, the rest would test the ordinary path.
  ASSERT_FALSE(RankingManager::GetRankingDataType(old).second.has_value());
  // Set before the scene opens, since opening takes the master over and clears it, as the first
  // check below shows.
  RankingController::targetMaster() = old;
  WindowRanking& window = OpenScene();
  EXPECT_FALSE(RankingController::targetMaster().has_value());
  EXPECT_EQ(window.viewDatas.size(), 7u + 1u);  // the all-time rows of that id
  // The value stored above survives, so a ranking without a period leaves the user's last choice
  // alone.
  EXPECT_EQ(engine::Preferences::GetInt(WindowRanking::kKeyTimeType), 1);
  // With no period to show, no toggle may appear selected.
  for (const auto& toggle : window.toggles) EXPECT_FALSE(toggle->selected);
}

TEST_F(RankingSceneTest, TheChooserOpensEitherRankingOverTheWindowAndClosesItself) {
  SignIn("device-user");
  WindowRanking& window = OpenScene();
  // The chooser is opened through the controller, which also owns the tip text that changes with
  // it.
  auto* ctl = engine::Object::Find("RankingController")->GetComponent<RankingController>();
  ctl->OpenTop();
  scene_.Frames(10);
  EXPECT_EQ(engine::ui::UiTestDriver::ReadLabel("UIRoot/Tips"),
            std::string(RankingController::kTipTop));
  EXPECT_TRUE(scene_.Snapshot("ranking_top.png"));
  ASSERT_TRUE(scene_.driver->PressButton("UIRoot/WindowRankingTop/Window/ButtonEvent"));
  // The choice starts a load in the window underneath, so its rule type is checked only once that
  // has ended.
  ASSERT_TRUE(RunUntil([&] { return !window.loading; }));
  // Closing only deactivates the chooser; its object is kept, and the same controller opens it
  // again below.
  EXPECT_FALSE(ctl->windowRankingTop->object().activeSelf());
  EXPECT_EQ(window.ruleType, RankingData::RuleType::Event);
  EXPECT_EQ(engine::ui::UiTestDriver::ReadLabel("UIRoot/Tips"),
            std::string(RankingController::kTipPeriod));
  ctl->OpenTop();
  scene_.Frames(10);
  ASSERT_TRUE(scene_.driver->PressButton("UIRoot/WindowRankingTop/Window/ButtonBack"));
  // Back in the chooser leaves for the title instead of returning to the window beneath. The
  // single entry also shows that choosing a ranking loaded no other level.
  EXPECT_EQ(screens_.loaded, std::vector<std::string>{"Title"});
}

}  // namespace
}  // namespace daifugo
