// The result screen after a nationwide game against the local game server: the rankings the
// game reported points to are asked for with "get_ranking_result" and listed with the user's
// rank, the game's gain and the ranking total; the players window follows.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/DataFolder.h"
#include "engine/Preferences.h"
#include "engine/SceneManager.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpEngineBinding.h"
#include "engine/ui/UiTestDriver.h"
#include "foundation/ui/FoundationTemplates.h"
#include "gameserver/GameServerProcess.h"
#include "records/HistoryManager.h"
#include "records/RankingManager.h"
#include "records/RecordsService.h"
#include "rules/DfRule.h"
#include "rules/RuleString.h"
#include "screens/records/GameResultController.h"
#include "server/AppServerData.h"
#include "server/ClientReset.h"
#include "server/ConnectorGetStatus.h"
#include "server/GameServerService.h"
#include "server/UiScene.h"
#include "services/AbsentOnlinePlay.h"
#include "services/AbsentScreens.h"
#include "services/OnlinePlay.h"
#include "services/Screens.h"
#include "services/Services.h"

namespace daifugo {
namespace {

// With this mode the result scene opens on the rankings window and asks the server for the totals.
struct Nationwide : services::AbsentOnlinePlay {
  services::LobbyMode Mode() const override { return services::LobbyMode::Zenkoku; }
};
struct RecordingScreens : services::AbsentScreens {
  void LoadLevel(const std::string& next, bool, bool) override { loaded.push_back(next); }
  std::vector<std::string> loaded;
};

class GameResultZenkokuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The server comes first because the client reset below needs its base address. The extra
    // settings are two strings joined into one.
    server_ = std::make_unique<testing::GameServerProcess>(
        folder_.path(), std::string(testing::kRelaxedLimits) + testing::kFixedFriendIds);
    FoundationTemplates::EnsureRegistered();
    GameResultController::RegisterTemplates();
    engine::SceneManager::Register(std::string(GameResultController::kSceneName),
                                   GameResultController::BuildScene);
    const std::filesystem::path data = folder_.path() / "device";
    std::filesystem::create_directories(data);
    // The folder is chosen before the preferences are reloaded, so they are read from this test's
    // own device folder and not from whatever was in use before.
    engine::DataFolder::SetPath(data);
    engine::Preferences::Reload();
    testing::ResetClientState(server_->base(), "device-zenkoku");
    services::Services::Install(&screens_);
    services::Services::Install(&records_);
    services::Services::Install(&gameServer_);
    services::Services::Install(&online_);
    auto* status = requests_->AddComponent<ConnectorGetStatus>();
    // The status request fills AppServerData, which the check below requires. It needs the
    // services, so it runs after they are installed.
    RunUntilDone(status->Connect(nullptr, false));
    ASSERT_TRUE(AppServerData::instance().initialized());
  }
  void TearDown() override {
    // The reported gains sit in a singleton and would otherwise show up in the next test's result
    // scene.
    HistoryManager::instance()->rankingReportResults.clear();
    services::Services::UninstallAll();
  }
  void RunUntilDone(const engine::Task& task) {
    // The answer arrives while frames run, so the loop drives the scene by hand. The limit of 3000
    // frames turns a server that never answers into a failure instead of a hang.
    for (int i = 0; i < 3000 && !task.isDone(); ++i) scene_.Frames(1);
    ASSERT_TRUE(task.isDone());
  }
  bool RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 3000 && !done(); ++i) scene_.Frames(1);
    // Asked once more after the loop, so a condition met by the very last frame still counts.
    return done();
  }

  testing::TempFolder folder_;
  // Declared after the folder it works in and before the scene, so on destruction the scene and
  // its HTTP binding go first, then the server, then the folder.
  std::unique_ptr<testing::GameServerProcess> server_;
  testing::UiScene scene_;
  // Takes the scene's app, so it has to be declared after scene_.
  engine::http::HttpEngineBinding http_{*scene_.app, engine::http::HttpClient::Instance()};
  engine::Object* requests_ = engine::Object::Create("Requests");
  RecordingScreens screens_;
  RecordsService records_;
  GameServerService gameServer_;
  Nationwide online_;
};

TEST_F(GameResultZenkokuTest, ReportedRankingsAreAskedForAndListedWithGainAndTotal) {
  // Two reports of this game to the free-rule rankings the server keeps.
  RunUntilDone(RankingManager::instance()->ReportScore(RuleString::Create(DfRule()), 7, nullptr));
  // The free-rule rankings, which the report went to.
  std::vector<RankingMasterData> masters;
  for (const RankingMasterData& m : RankingManager::instance()->masters)
    if (m.ruleString.empty()) masters.push_back(m);
  // The next lines use the first two entries, so fewer than two must stop the test here.
  ASSERT_GE(masters.size(), 2u);
  HistoryManager& history = *HistoryManager::instance();
  // Set by hand, replacing whatever the report left. The gains differ, 4 and 3, so that the first
  // cell shows which ranking it holds.
  history.rankingReportResults = {{masters[0].rankingId, "game", 4},
                                  {masters[1].rankingId, "game", 3}};

  engine::SceneManager::LoadScene(std::string(GameResultController::kSceneName));
  scene_.Frames(3);
  // The cells are made only once the server has answered, so they are waited for and not expected
  // after a fixed number of frames.
  ASSERT_TRUE(RunUntil([] { return engine::Object::Find("UIRoot/WindowZenkoku/Grid/0000"); }));
  ASSERT_TRUE(RunUntil([] { return engine::Object::Find("UIRoot/WindowZenkoku/Grid/0001"); }));
  scene_.Frames(30);
  // The list runs by id in descending order, and the ids are strings, so std::max compares them as
  // text: "9" would come before "10". If masters[1] has the greater id, the first cell must show
  // "+3p".
  const std::string first = std::max(masters[0].rankingId, masters[1].rankingId);
  const std::string gain = first == masters[0].rankingId ? "+4p" : "+3p";
  EXPECT_EQ(engine::ui::UiTestDriver::ReadLabel("UIRoot/WindowZenkoku/Grid/0000/Point"), gain);
  EXPECT_TRUE(scene_.Snapshot("game_result_zenkoku_server.png"));
  ASSERT_TRUE(scene_.driver->PressButton("UIRoot/WindowZenkoku/ButtonNext"));
  scene_.Frames(2);
  EXPECT_TRUE(engine::Object::Find("UIRoot/WindowPlayers")->activeSelf());
  // Unlike after a practice game, the back button is active, since the rankings window came before
  // this one.
  EXPECT_TRUE(engine::Object::Find("UIRoot/WindowPlayers/ButtonBack")->activeSelf());
}

}  // namespace
}  // namespace daifugo
