// The records scenes run as a program against the local servers, whose rankings are the test
// set (this month and the two before, all time, an event, an open event begun three months
// ago) and whose request lines (test.log_requests) are read back: a nationwide game played by
// the robot from the boot reports its rankings and its action log; the result scene opened
// again blocks one stranger of the game and asks another for friendship; a ranking's detail
// opens the ranking screen on that ranking; and the ranking screen opened at once loads its
// rows, more rows, all time and the friends tab, and a restart reopens the last tab and period;
// the match history's placeholder goes back to the title.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/DataFolder.h"
#include "engine/Preferences.h"
#include "engine/TempFolder.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpEngineBinding.h"
#include "records/RankingManager.h"
#include "records/RecordsService.h"
#include "rules/DfRule.h"
#include "rules/RuleString.h"
#include "server/AppServerData.h"
#include "server/ClientDevice.h"
#include "server/ClientReset.h"
#include "server/ConnectorGetStatus.h"
#include "server/GameServerService.h"
#include "server/UiScene.h"
#include "support/ClientRecords.h"
#include "support/ClientRun.h"
#include "support/LocalServers.h"
#include "support/RobotJournal.h"
#include "support/ServerRecords.h"

namespace {

using e2e::JournalEvent;
using e2e::OfKind;
using e2e::ReadJournal;
using e2e::Values;

// The local month, and the first day of the month three months before, as the server writes
// dates.
std::string MonthText(int back) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  int month = local.tm_year * 12 + local.tm_mon - back;
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d", 1900 + month / 12, month % 12 + 1);
  return text;
}

std::string ThreeMonthsAgo() {
  const std::string month = MonthText(3);
  return month.substr(0, 4) + "-" + month.substr(4, 2) + "-02 00:00:00";
}

std::string RankingSettings() {
  const std::string rule = daifugo::RuleString::Create(daifugo::DfRule());
  return "test.log_requests = 1\n"
         "ranking.free.name = フリールール\n"
         "ranking.free.period = both\n"
         "ranking.event.name = イベント\n"
         "ranking.event.rule = " +
         rule +
         "\n"
         "ranking.spring.name = 春のイベント\n"
         "ranking.spring.rule = " +
         rule +
         "\n"
         "ranking.spring.period = total\n"
         "ranking.spring.start = " +
         ThreeMonthsAgo() + "\n";
}

// Rounds' scores sent by real requests of the client's own code in this process, one device
// after another, each with its data folder, as their app processes would send them.
class ScoreSenders {
 public:
  explicit ScoreSenders(std::string base) : base_(std::move(base)) {}
  ~ScoreSenders() { daifugo::services::Services::UninstallAll(); }

  // deviceId empty: the device's own id, kept in its folder, which its app process uses too.
  void Send(const std::filesystem::path& folder, const std::string& deviceId, int points) {
    std::filesystem::create_directories(folder);
    engine::DataFolder::SetPath(folder);
    engine::Preferences::Reload();
    daifugo::testing::ResetClientState(base_, deviceId.empty() ? "unused-id" : deviceId);
    if (deviceId.empty()) daifugo::ClientDevice::Override(std::nullopt);
    daifugo::services::Services::Install(&records_);
    daifugo::services::Services::Install(&gameServer_);
    auto* status = requests_->AddComponent<daifugo::ConnectorGetStatus>();
    RunUntilDone(status->Connect(nullptr, false));
    ASSERT_TRUE(daifugo::AppServerData::instance().initialized());
    RunUntilDone(daifugo::RankingManager::instance()->ReportScore(
        daifugo::RuleString::Create(daifugo::DfRule()), points, nullptr));
  }

 private:
  void RunUntilDone(const engine::Task& task) {
    for (int i = 0; i < 3000 && !task.isDone(); ++i) scene_.Frames(1);
    ASSERT_TRUE(task.isDone());
  }

  std::string base_;
  daifugo::testing::UiScene scene_;
  engine::http::HttpEngineBinding http_{*scene_.app, engine::http::HttpClient::Instance()};
  engine::Object* requests_ = engine::Object::Create("Requests");
  daifugo::RecordsService records_;
  daifugo::GameServerService gameServer_;
};

class RecordsRunTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(servers_.ok()) << servers_.error(); }

  // A run of the client on that device; its journal, or none without a scenario.
  std::vector<JournalEvent> Run(const std::string& device, const std::vector<std::string>& extra,
                                int* exitCode = nullptr) {
    const std::filesystem::path journal = data_.path() / (device + "-" + std::to_string(++runs_));
    std::vector<std::string> args = {"--headless", "--data-dir", Device(device).string(),
                                     "--robot-log", journal.string() + ".jsonl"};
    for (const std::string& a : servers_.ClientArguments()) args.push_back(a);
    args.insert(args.end(), extra.begin(), extra.end());
    const e2e::ClientRun run =
        e2e::RunClient(args, journal.string() + ".out", servers_.ClientEnvironment(), 180);
    output_ = run.output;
    if (exitCode != nullptr) *exitCode = run.exitCode;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return ReadJournal(journal.string() + ".jsonl");
  }
  std::vector<JournalEvent> RunScenario(const std::string& device, const std::string& scenario,
                                        std::vector<std::string> extra = {}) {
    extra.insert(extra.begin(), {"--robot", "--robot-scenario", scenario});
    return Run(device, extra);
  }
  // A device whose account exists: its client ran to the title once.
  std::int64_t NewAccount(const std::string& device) {
    Run(device, {"--scene", "Title", "--until-scene", "Title"});
    return e2e::ServerRecords(servers_.gameServerDatabase()).UserIds().back();
  }
  std::filesystem::path Device(const std::string& name) const { return data_.path() / name; }

  // The request lines of that action, in order, with their position among all requests.
  struct Request {
    std::size_t at;
    std::string line;
  };
  std::vector<Request> Requests(const std::string& action) const {
    std::vector<Request> found;
    const std::string prefix = "request " + action;
    std::size_t index = 0;
    for (const std::string& line : Lines(servers_.gameServerLog())) {
      if (line.rfind("request ", 0) != 0) continue;
      ++index;
      if (line == prefix || line.rfind(prefix + " ", 0) == 0) found.push_back({index, line});
    }
    return found;
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find('\n', at);
      lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
      at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
  }
  static bool Has(const std::string& line, const std::string& field) {
    return (line + " ").find(" " + field + " ") != std::string::npos;
  }

  enginetest::TempFolder serverFolder_{"e2e-records-gs"};
  enginetest::TempFolder data_{"e2e-records"};
  e2e::LocalServers servers_{serverFolder_.path(), {}, RankingSettings()};
  std::string output_;
  int runs_ = 0;
};

// The players of the game in the history: the computer players' seats given to two real
// accounts, as if they had played.
void SeatStrangers(const std::filesystem::path& device, std::int64_t own,
                   const std::vector<std::int64_t>& strangers) {
  std::optional<daifugo::HistoryData> history = e2e::ReadHistory(device);
  ASSERT_TRUE(history.has_value());
  for (daifugo::PlayData& round : history->playDatas) {
    std::size_t next = 0;
    for (daifugo::PlayData::Player& p : round.playerList) {
      if (p.uniqueId == own || next >= strangers.size()) continue;
      p.uniqueId = static_cast<std::int32_t>(strangers[next]);
      p.name = "相手" + std::to_string(++next);
    }
  }
  e2e::WriteHistory(device, *history);
}

TEST_F(RecordsRunTest, ANationwideGameReportsItsRankingsAndTheResultActsOnItsPlayers) {
#ifdef DAIFUGO_SANITIZED
  GTEST_SKIP() << "whole online games are part of the release suite";
#endif
  {
    // Two other players in every ranking the game's rule is credited in, one point each: the
    // fewest a round gives, so the user's two rounds stay ahead of them.
    ScoreSenders senders(servers_.gameServerBase());
    for (int i = 0; i < 2; ++i) {
      senders.Send(data_.path() / ("other-" + std::to_string(i)),
                   "device-other-" + std::to_string(i), 1);
    }
  }
  // A nationwide game with the computer players, played from the boot to the title.
  const std::vector<JournalEvent> game =
      RunScenario("user", "online", {"--humans", "1", "--rounds", "2"});
  ASSERT_FALSE(HasFailure());
  const std::int64_t own = e2e::ServerRecords(servers_.gameServerDatabase()).UserIds().back();

  // Every ranking the rounds were credited in is asked for, then the game is reported with
  // its action log.
  const std::vector<Request> results = Requests("get_ranking_result");
  const std::vector<Request> reports = Requests("exec_game_report");
  ASSERT_EQ(results.size(), 1u) << servers_.gameServerLog();
  ASSERT_EQ(reports.size(), 1u) << servers_.gameServerLog();
  const std::string month = MonthText(0);
  EXPECT_TRUE(Has(results[0].line,
                  "ranking_ids=[event_" + month + ",free_" + month + ",free_total,spring_total]"))
      << results[0].line;
  EXPECT_LT(results[0].at, reports[0].at);
  EXPECT_TRUE(Has(reports[0].line, "game_mode=1")) << reports[0].line;
  EXPECT_TRUE(Has(reports[0].line, "round_cnt=2")) << reports[0].line;
  EXPECT_EQ(reports[0].line.find("action_bytes=0"), std::string::npos) << reports[0].line;
  // The lines name no device.
  EXPECT_EQ(servers_.gameServerLog().find("term_id"), std::string::npos);

  // Each row shows the game's gain, which is the user's whole total, above the two others.
  int gained = 0;
  const std::vector<Request> scores = Requests("exec_ranking");
  ASSERT_GT(scores.size(), 2u);
  for (const Request& r : std::vector<Request>(scores.begin() + 2, scores.end())) {
    gained += std::stoi(r.line.substr(r.line.find("score=") + 6));
  }
  const std::vector<JournalEvent> rows = OfKind(game, "ranking-row");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(Values(game, "ranking-row", "name"),
            (std::vector<std::string>{"春のイベント", "フリールール", "フリールール", "イベント"}));
  for (const JournalEvent& row : rows) {
    EXPECT_EQ(row["gain"], "+" + std::to_string(gained) + "p");
    EXPECT_EQ(row["total"], std::to_string(gained) + "p");
    EXPECT_EQ(row["rank"], "1st");
  }

  // Two real accounts take the computer players' seats in the stored game.
  const std::int64_t first = NewAccount("stranger-1");
  const std::int64_t second = NewAccount("stranger-2");
  SeatStrangers(Device("user"), own, {first, second});
  const std::string gameId = e2e::ReadHistory(Device("user"))->gameId;

  // After a friends game the first stranger's row asks for friendship and shows the outcome.
  const std::vector<JournalEvent> friends =
      RunScenario("user", "result", {"--scene", "GameResult", "--mode", "Friends"});
  EXPECT_EQ(Values(friends, "dialog", "text"), std::vector<std::string>{"友達申請をしました。"});
  const std::vector<Request> applied = Requests("exec_friend");
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_TRUE(Has(applied[0].line, "target_type=1")) << applied[0].line;
  const std::vector<std::string> marks = Values(friends, "player-row", "mark");
  EXPECT_NE(std::find(marks.begin(), marks.end(), "button_request"), marks.end());
  EXPECT_NE(std::find(marks.begin(), marks.end(), "label_requesting"), marks.end());

  // After a nationwide game the other one is blocked from the block question with a reason,
  // which the server keeps with the game's id; then the row shows the block.
  const std::vector<JournalEvent> block =
      RunScenario("user", "result", {"--scene", "GameResult", "--mode", "Zenkoku"});
  const std::vector<e2e::StoredBlock> blocks =
      e2e::ServerRecords(servers_.gameServerDatabase()).Blocks();
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].userId, own);
  EXPECT_EQ(blocks[0].reason, 2);
  EXPECT_EQ(blocks[0].gameId, gameId);
  const std::int64_t asked =
      Has(applied[0].line, "target_user_id=" + std::to_string(first)) ? first : second;
  EXPECT_EQ(blocks[0].targetId, asked == first ? second : first);
  const std::vector<std::string> after = Values(block, "player-row", "mark");
  EXPECT_NE(std::find(after.begin(), after.end(), "button_block"), after.end());
  EXPECT_NE(std::find(after.begin(), after.end(), "label_block"), after.end());
  EXPECT_EQ(Values(block, "end", "result"), std::vector<std::string>{"ok"});

  // A ranking's detail opens the ranking screen on it: this month's free ranking, and the
  // event begun three months ago, which has no period of its own.
  struct Case {
    int row;
    std::string rankingId;
    std::string name;
  };
  for (const Case& c : std::vector<Case>{{2, "free_" + month, "フリールール"},
                                         {0, "spring_total", "春のイベント"}}) {
    const std::vector<JournalEvent> visit = RunScenario(
        "user", "result",
        {"--scene", "GameResult", "--mode", "Zenkoku", "--robot-ranking", std::to_string(c.row)});
    EXPECT_EQ(Values(visit, "scene", "name"),
              (std::vector<std::string>{"SceneEntry", "GameResult", "Ranking", "Title"}));
    EXPECT_EQ(Values(visit, "question", "text"),
              std::vector<std::string>{"ランキング画面に移動します。"});
    EXPECT_EQ(Values(visit, "ranking-window", "name"), std::vector<std::string>{c.name});
    EXPECT_TRUE(Values(visit, "error", "message").empty());
    const std::vector<Request> loads = Requests("get_ranking");
    ASSERT_FALSE(loads.empty());
    EXPECT_TRUE(Has(loads.back().line, "ranking_id=" + c.rankingId)) << loads.back().line;
  }
}

TEST_F(RecordsRunTest, TheRankingScreenOpenedAtOnceLoadsItsRowsAndReopensTheLastTabAndPeriod) {
  {
    // Seven other players above the user in this month's and the all-time free ranking.
    ScoreSenders senders(servers_.gameServerBase());
    for (int i = 0; i < 7; ++i) {
      senders.Send(data_.path() / ("other-" + std::to_string(i)),
                   "device-other-" + std::to_string(i), 8 - i);
    }
    senders.Send(Device("user"), "", 1);
  }
  const std::vector<JournalEvent> first = RunScenario("user", "ranking", {"--scene", "Ranking"});
  const std::vector<JournalEvent> windows = OfKind(first, "ranking-window");
  ASSERT_EQ(windows.size(), 4u);
  // The top five, the separator, the user at 8 and More; then all eight rows as received.
  EXPECT_EQ(windows[0]["name"], "フリールール");
  EXPECT_EQ(windows[0]["period"], "0");
  EXPECT_EQ(windows[0]["rows"], "PPPPPSPM");
  EXPECT_EQ(windows[0]["ranks"], "1,2,3,4,5,8");
  EXPECT_EQ(windows[1]["rows"], "PPPPPPPP");
  EXPECT_EQ(windows[2]["period"], "2");
  // Among friends the user alone.
  EXPECT_EQ(windows[3]["filter"], "1");
  EXPECT_EQ(windows[3]["rows"], "P");
  EXPECT_EQ(Values(first, "scene", "name"),
            (std::vector<std::string>{"SceneEntry", "Ranking", "Title"}));

  // The server was asked for 5 + 1 rows, then 100 + 1, then all time, then among friends.
  const std::vector<Request> loads = Requests("get_ranking");
  ASSERT_EQ(loads.size(), 4u) << servers_.gameServerLog();
  const std::string month = "ranking_id=free_" + MonthText(0);
  for (const auto& [index, fields] : std::vector<std::pair<int, std::vector<std::string>>>{
           {0, {month, "player_type=0", "record_num=6"}},
           {1, {month, "player_type=0", "record_num=101"}},
           {2, {"ranking_id=free_total", "player_type=0", "record_num=6"}},
           {3, {"ranking_id=free_total", "player_type=1", "record_num=6"}}}) {
    for (const std::string& field : fields) {
      EXPECT_TRUE(Has(loads[index].line, field)) << loads[index].line;
    }
  }

  // The next start opens on the friends tab and all time.
  const std::vector<JournalEvent> again = RunScenario("user", "ranking", {"--scene", "Ranking"});
  ASSERT_FALSE(OfKind(again, "ranking-window").empty());
  EXPECT_EQ(OfKind(again, "ranking-window")[0]["filter"], "1");
  EXPECT_EQ(OfKind(again, "ranking-window")[0]["period"], "2");
  EXPECT_EQ(Values(again, "end", "result"), std::vector<std::string>{"ok"});

  // The match history's placeholder, opened at once, goes back to the title by its button.
  const std::vector<JournalEvent> history = RunScenario("user", "history", {"--scene", "History"});
  EXPECT_EQ(Values(history, "scene", "name"),
            (std::vector<std::string>{"SceneEntry", "History", "Title"}));
  EXPECT_EQ(Values(history, "end", "result"), std::vector<std::string>{"ok"});
}

}  // namespace
