// Whole practice matches through the "Game" scene on the virtual clock: computer players in
// every seat, the real views, the frame loop waiting for every animation. Checks the order of
// each round's events and banners, that the views follow the engine at every quiet frame, that
// each round's replay log rebuilds the round, that a seed repeats its match, and that matches
// under the rules with extra questions and moves end without an error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FakeMember.h"
#include "GoldenImage.h"
#include "engine/Application.h"
#include "engine/DataFolder.h"
#include "engine/HeadlessRunner.h"
#include "engine/Object.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/render/FontLibrary.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiFrontEnd.h"
#include "foundation/LogCapture.h"
#include "foundation/storage/Config.h"
#include "foundation/storage/PreferenceValueString.h"
#include "foundation/tween/MyTween.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogConnecting.h"
#include "foundation/ui/UiArt.h"
#include "rules/Base64.h"
#include "rules/DfGame.h"
#include "services/AbsentGameServer.h"
#include "services/AbsentRecords.h"
#include "services/AbsentScreens.h"
#include "services/GameServer.h"
#include "services/Records.h"
#include "services/Services.h"
#include "services/Social.h"
#include "table/ActionTimer.h"
#include "table/ActionTimerViewInfinity.h"
#include "table/GameControl.h"
#include "table/GameManager.h"
#include "table/OnlineTable.h"
#include "table/TableRobot.h"
#include "table/UserInput.h"
#include "table/UserInputProviderAction.h"
#include "table/UserInputProviderSwap.h"

namespace daifugo::testing {
namespace {

const std::string kGoldenDir = std::string(DAIFUGO_SOURCE_DIR) + "/tests/table/golden/";
// A match of a few rounds ends well within this much game time.
constexpr int kMaxFrames = 30 * 60 * 20;

// The match records as the table feeds them.
class CountingRecords : public services::AbsentRecords {
 public:
  void SetRule(const DfRule&) override { ++rules; }
  void CreatePlayData(const Members& players) override {
    ++opened;
    seated = static_cast<int>(players.size());
  }
  void FinishPlayData(const DfGame& game) override {
    ++finished;
    EXPECT_TRUE(game.isFinishRound());
  }
  void AddStartRound(const DfGame&, const Members&) override { ++startRounds; }
  void AddEndRound(const DfGame&, const Members&) override { ++endRounds; }
  void AddAction(DfGame::Action, const DfMeld*, const services::RoomMember& member,
                 float spent) override {
    ++actions;
    if (member.isNpc()) {
      EXPECT_EQ(spent, 0.0f);
    }
  }
  void AddCards(DfGame::GetCardsType, int, const DfGame::CardList&, const services::RoomMember&,
                float) override {
    ++cards;
  }
  int rules = 0, opened = 0, seated = 0, finished = 0, startRounds = 0, endRounds = 0;
  int actions = 0, cards = 0;
};

struct MatchRun {
  int exitCode = -1;
  bool finished = false;
  int rounds = 0;
  std::vector<std::string> events;
  std::vector<std::string> viewErrors;
  std::vector<std::string> replays;
  int errors = 0;
  int robotTaps = 0;
  std::vector<std::string> sounds;
  CountingRecords records;
};

// Steps a rebuilt round to its end; any question past the log is a difference.
class LogOnly : public DfGame::DfEventListener {
 public:
  DfGame::Action getAction(int, DfPlayer&, DfMeld&, bool&) override {
    throw std::runtime_error("turn past the log");
  }
  std::optional<DfGame::CardList> getCards(int, DfPlayer&, int, DfGame::GetCardsType) override {
    throw std::runtime_error("cards past the log");
  }
  int32_t getRandomSeed() override { throw std::runtime_error("seed past the log"); }
};

// The object's tween is playing.
bool Moving(const engine::Object& o) {
  const MyTween* tween = o.GetComponent<MyTween>();
  return tween && tween->isRunning();
}

int Count(const std::vector<std::string>& events, const std::string& prefix,
          const std::string& inside = "") {
  return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const std::string& e) {
    return e.rfind(prefix, 0) == 0 && e.find(inside) != std::string::npos;
  }));
}

class GameControlTest : public ::testing::Test {
 protected:
  GameControlTest() {
    // Preferences and records of these matches go to a folder of their own.
    static int counter = 0;
    folder = std::filesystem::temp_directory_path() /
             ("daifugo-game-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::DataFolder::SetPath(folder);
    engine::Preferences::Reload();
    engine::Logger::SetEcho(false);
    engine::Resources::SetAssetsFolder(std::string(DAIFUGO_BINARY_DIR) + "/assets");
    UiArt::Clear();
    // The pile's scatter comes from the general random source.
    engine::Random::Seed(20240601);
    engine::SceneManager::Register(std::string(GameControl::kSceneName), GameControl::BuildScene);
  }
  ~GameControlTest() override {
    engine::Random::SetSource(nullptr);
    engine::Logger::SetEcho(true);
    engine::Preferences::Reload();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  std::filesystem::path folder;

  static GameControl* Control() {
    engine::Object* o = engine::Object::FindWithTag("GameController");
    return o ? o->GetComponent<GameControl>() : nullptr;
  }

  // The "Game" scene run headless; pictures are drawn only where a test looks at one.
  struct Table {
    engine::HeadlessRunner& runner;
    engine::ui::UiFrontEnd& screen;
  };

  // Runs the scene until `frame`, called after every frame, says stop or `maxFrames` have
  // passed; `end` then sees the table before the scene goes.
  static void RunTable(int maxFrames, const std::function<bool(Table&)>& frame,
                       const std::function<void(Table&)>& end = {}) {
    engine::HeadlessRunner runner(GameControl::kSceneName);
    auto screen = engine::ui::UiFrontEnd::Headless(runner.app());
    screen->ui().SetRenderEachFrame(false);
    Table table{runner, *screen};
    runner.RunUntil([&] { return frame(table); }, maxFrames);
    if (end) end(table);
  }

  // What the match's controller holds at its end; a match that did not end fails with its
  // last lines and the table's phases.
  static void Collect(const GameControl& control, MatchRun& run) {
    if (!control.finished()) {
      const auto& log = control.eventLog();
      for (std::size_t i = log.size() > 12 ? log.size() - 12 : 0; i < log.size(); ++i) {
        ADD_FAILURE() << "stopped after: " << log[i];
      }
      for (auto phase : control.loop().stack()) {
        ADD_FAILURE() << "phase " << TableFrameLoop::PhaseName(phase);
      }
    }
    run.finished = control.finished();
    if (auto* robot = control.object().GetComponent<TableRobot>()) run.robotTaps = robot->taps();
    run.rounds = control.roundsPlayed();
    run.events = control.eventLog();
    run.viewErrors = control.viewErrors();
  }

  // Plays a whole match; `during` runs after every frame with the controller.
  // With `snapshotAt`, the first frame it holds for is drawn and compared with the golden
  // picture `snapshot`.
  MatchRun Play(table::PracticeSettings settings,
                const std::function<void(GameControl&)>& during = {},
                const std::string& snapshot = {},
                const std::function<bool(GameControl&)>& snapshotAt = {}) {
    // In the match's own folder: test programs running side by side share the temp dir.
    const std::string replays = (folder / ("replays_" + std::to_string(settings.seed.value_or(0)) +
                                           "_" + std::to_string(settings.players) + ".txt"))
                                    .string();
    std::remove(replays.c_str());
    settings.replaysPath = replays;
    settings.quitAtEnd = true;
    GameControl::Configure(settings);
    MatchRun run;
    bool shot = false;
    services::Services::Install(&run.records);
    engine::RecordingAudioBackend& audio = engine::AudioSystem::Shared().UseRecordingBackend();
    {
      LogCapture log;
      RunTable(
          kMaxFrames,
          [&](Table& table) {
            GameControl* control = Control();
            if (control && during) during(*control);
            if (control && snapshotAt && !shot && snapshotAt(*control)) {
              shot = true;
              table.screen.ui().Render();
              if (engine::FontLibrary::Shared().Get(30) != nullptr) {
                ExpectLikeGolden(table.screen.display().frame(), kGoldenDir, snapshot);
              }
            }
            return table.runner.app().quitRequested();
          },
          [&](Table& table) {
            if (GameControl* control = Control()) Collect(*control, run);
            engine::Application& app = table.runner.app();
            run.exitCode = app.quitRequested() ? app.exitCode() : -1;
            run.errors = log.Count(engine::LogType::Error) + log.Count(engine::LogType::Exception);
          });
    }
    if (snapshotAt) {
      EXPECT_TRUE(shot) << "the moment of " << snapshot << " never came";
    }
    services::Services::UninstallAll();
    for (const auto& entry : audio.log()) run.sounds.push_back(entry.clip);
    std::ifstream in(replays);
    for (std::string line; std::getline(in, line);) run.replays.push_back(line);
    return run;
  }

  static table::PracticeSettings Settings(uint64_t seed, int rounds) {
    table::PracticeSettings s;
    s.seed = seed;
    s.rounds = rounds;
    s.robot = true;
    return s;
  }

  static std::vector<std::vector<std::string>> Rounds(const std::vector<std::string>& events) {
    std::vector<std::vector<std::string>> rounds;
    for (const std::string& e : events) {
      if (e == "event INIT_ROUND") rounds.emplace_back();
      if (!rounds.empty()) rounds.back().push_back(e);
    }
    return rounds;
  }

  static std::size_t IndexOf(const std::vector<std::string>& round, const std::string& line) {
    return static_cast<std::size_t>(std::find(round.begin(), round.end(), line) - round.begin());
  }
};

TEST_F(GameControlTest, ThreeRoundsPlayInOrderWithTheViewsFollowingTheEngine) {
  int quietFrames = 0;
  int emptyStacks = 0;
  int bankOutside = 0;
  MatchRun run = Play(Settings(7, 3), [&](GameControl& control) {
    if (control.loop().stack().empty()) ++emptyStacks;
    if (!control.game()) return;
    if (control.game()->phaseStack.empty() && !control.finished()) ++emptyStacks;
    const ActionTimer& bank = *control.userInput->actionTimer;
    if (bank.time < 0 || bank.time > bank.timeMax) ++bankOutside;
    ++quietFrames;
  });
  EXPECT_EQ(bankOutside, 0);
  // The round this client entered last: the room id and the round number.
  EXPECT_EQ(
      PreferenceValueString(std::string(GameControl::kLastRoundKey), "", false, false).value(),
      "practice#3");
  EXPECT_GT(run.robotTaps, 20);
  EXPECT_GT(Count(run.events, "seat 0 MELD"), 3) << "the robot's taps play the user's cards";
  // One record per round, and every decision of the round logged.
  EXPECT_EQ(run.records.rules, 3);
  EXPECT_EQ(run.records.opened, 3);
  EXPECT_EQ(run.records.seated, 4);
  EXPECT_EQ(run.records.finished, 3);
  EXPECT_EQ(run.records.startRounds, 3);
  EXPECT_EQ(run.records.endRounds, 3);
  EXPECT_EQ(run.records.actions,
            Count(run.events, "seat ", " MELD") + Count(run.events, "seat ", " PASS"));
  EXPECT_EQ(run.records.cards, Count(run.events, "seat ", " cards "));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.finished);
  EXPECT_EQ(run.rounds, 3);
  EXPECT_EQ(emptyStacks, 0);
  EXPECT_GT(quietFrames, 100);
  for (const std::string& e : run.viewErrors) ADD_FAILURE() << e;
  EXPECT_EQ(run.errors, 0);
  for (const std::string& e : run.events) {
    EXPECT_EQ(e.find("main loop cnt="), std::string::npos) << e;
    EXPECT_NE(e.rfind("error", 0), 0u) << e;
  }
  const auto rounds = Rounds(run.events);
  ASSERT_EQ(rounds.size(), 3u);
  for (std::size_t r = 0; r < rounds.size(); ++r) {
    const auto& round = rounds[r];
    SCOPED_TRACE("round " + std::to_string(r + 1));
    const std::size_t start = IndexOf(round, "event START_ROUND");
    const std::size_t banner = IndexOf(round, "banner START_ROUND");
    const std::size_t firstTurn = IndexOf(round, "event START_TURN");
    const std::size_t firstMeld = IndexOf(round, "event MELD");
    const std::size_t end = IndexOf(round, "event END_ROUND");
    ASSERT_LT(end, round.size());
    EXPECT_EQ(banner, start + 1);
    EXPECT_LT(banner, firstTurn);
    EXPECT_LT(firstTurn, firstMeld);
    EXPECT_LT(firstMeld, end);
    const auto finishes = std::count_if(round.begin(), round.end(), [](const std::string& e) {
      return e.rfind("finish seat ", 0) == 0;
    });
    EXPECT_EQ(finishes, 4);
    // From the second round the ranks of the last one exchange cards before play.
    const auto swaps = std::count_if(round.begin(), round.end(), [](const std::string& e) {
      return e.rfind("swap seat ", 0) == 0;
    });
    EXPECT_EQ(swaps, r == 0 ? 0 : 2);
    if (r > 0) {
      // Each exchange moves the same number of cards both ways: 2 for the top pair, 1 next.
      std::vector<std::string> counts;
      for (const std::string& e : round) {
        int a = 0, b = 0, n = 0, m = 0;
        if (std::sscanf(e.c_str(), "swap seat %d %d seat %d %d", &a, &n, &b, &m) == 4) {
          EXPECT_EQ(n, m) << e;
          counts.push_back(std::to_string(n));
        }
      }
      EXPECT_EQ(counts, (std::vector<std::string>{"2", "1"}));
    }
  }
  EXPECT_EQ(run.events.back(), "end match rounds 3");
}

TEST_F(GameControlTest, EveryRoundRebuildsFromItsReplayLog) {
  MatchRun run = Play(Settings(11, 3));
  ASSERT_EQ(run.replays.size(), 3u);
  for (const std::string& line : run.replays) {
    const std::vector<uint8_t> bytes = Base64::Decode(line);
    ASSERT_FALSE(bytes.empty());
    DfGame rebuilt;
    LogOnly end;
    bool isResume = false;
    ASSERT_NO_THROW(rebuilt.initOnResume(&end, bytes, isResume));
    int steps = 0;
    ASSERT_NO_THROW({
      while (rebuilt.process() != DfGame::Phase::END_ROUND && ++steps < 100000) {
      }
    });
    EXPECT_TRUE(rebuilt.isFinishRound());
    EXPECT_EQ(rebuilt.CreateResumeData(), bytes);
  }
}

TEST_F(GameControlTest, TheSameSeedPlaysTheSameMatch) {
  const MatchRun first = Play(Settings(5, 2));
  const MatchRun again = Play(Settings(5, 2));
  const MatchRun other = Play(Settings(6, 2));
  EXPECT_EQ(first.events, again.events);
  EXPECT_EQ(first.replays, again.replays);
  EXPECT_GT(first.sounds.size(), 50u);
  EXPECT_EQ(first.sounds, again.sounds);
  EXPECT_NE(first.events, other.events);
}

// A round under way: melds on the pile, passes, the user's fanned hand, the opponents' backs.
TEST_F(GameControlTest, SnapshotOfARoundInProgress) {
  const MatchRun run = Play(Settings(7, 1), {}, "game_round.png", [](GameControl& control) {
    return Count(control.eventLog(), "event MELD") >= 9 && control.game()->field.size() >= 2 &&
           !control.popup->isPlaying();
  });
  EXPECT_EQ(run.exitCode, 0);
}

// The second round just after the exchange: the cards given and received have landed.
TEST_F(GameControlTest, SnapshotAfterTheExchange) {
  const MatchRun run = Play(Settings(7, 2), {}, "game_exchange.png", [](GameControl& control) {
    const auto& log = control.eventLog();
    const auto roundStart = std::find(log.rbegin(), log.rend(), "event INIT_ROUND").base();
    const std::vector<std::string> round(roundStart, log.end());
    return Count(log, "event INIT_ROUND") == 2 && Count(round, "swap seat ") == 2 &&
           Count(round, "event MELD") == 0 && log.back() == "event START_TURN" &&
           !control.popup->isPlaying();
  });
  EXPECT_EQ(run.exitCode, 0);
}

struct RuleCase {
  const char* name;
  int players;
  std::function<void(DfRule&)> set;
};

TEST_F(GameControlTest, MatchesUnderExtraRulesEndWithoutAnError) {
  const std::vector<RuleCase> cases = {
      {"7-pass", 4, [](DfRule& r) { r._7Watashi = true; }},
      {"10-discard", 4, [](DfRule& r) { r._10Sute = true; }},
      {"bomber", 4, [](DfRule& r) { r._12Bomber = true; }},
      {"revolution question", 4, [](DfRule& r) { r.kakumeiConfirm = true; }},
      {"cataclysm", 4, [](DfRule& r) { r.tenpen = true; }},
      {"blind cards", 4, [](DfRule& r) { r.blindCard = DfRule::EnumBlindCard::ON; }},
      {"seat change", 4, [](DfRule& r) { r.sekiGae = DfRule::EnumSekiGae::Random; }},
      {"two seats", 2, [](DfRule&) {}},
      {"three seats", 3, [](DfRule&) {}},
      {"five seats", 5, [](DfRule& r) { r._7Watashi = r._10Sute = r._12Bomber = true; }},
  };
  uint64_t seed = 100;
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    table::PracticeSettings s = Settings(++seed, 3);
    s.players = c.players;
    c.set(s.rule);
    const MatchRun run = Play(s);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.rounds, 3);
    EXPECT_EQ(run.errors, 0);
    EXPECT_TRUE(run.viewErrors.empty()) << run.viewErrors.front();
    EXPECT_EQ(run.replays.size(), 3u);
  }
}

// Nobody at the user's seat: every input is answered by the time bank when it runs out.
TEST_F(GameControlTest, WithoutAPlayerTheTimeBankAnswersTheUsersSeat) {
  table::PracticeSettings s = Settings(21, 1);
  s.robot = false;
  s.rule.allottedTime = 1;
  const MatchRun run = Play(s);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.rounds, 1);
  EXPECT_EQ(run.errors, 0);
  EXPECT_EQ(run.robotTaps, 0);
  EXPECT_GT(Count(run.events, "seat 0 MELD"), 0);
}

// The user's hand is elsewhere, as while he writes a chat line: a window drawn over the whole
// table, or the keyboard's focus in a shown input beside the table. The robot's finger does
// not reach through the window nor leave the keyboard, so an input keeps its focus, and the
// time bank answers the user's turns.
TEST_F(GameControlTest, TheRobotTapsNothingWhileTheUsersHandIsElsewhere) {
  struct Case {
    const char* name;
    bool covered;  // the window covers the table; else only its input is focused
  };
  for (const Case c : {Case{"a window over the table", true}, Case{"typing beside it", false}}) {
    SCOPED_TRACE(c.name);
    table::PracticeSettings s = Settings(21, 1);
    s.rule.allottedTime = 1;
    engine::Ref<engine::ui::InputField> typing;
    bool made = false;
    bool focusLost = false;
    const MatchRun run = Play(s, [&](GameControl&) {
      if (typing && !typing->isSelected()) focusLost = true;
      engine::Object* root = engine::Object::FindWithTag("UIRoot");
      if (made || root == nullptr) return;
      made = true;
      engine::Object* window = engine::Object::Create("Window", root);
      if (c.covered) {
        window->AddComponent<engine::ui::Panel>()->depth = 1000;
        window->AddComponent<engine::ui::BoxCollider>()->size = {10000, 10000};
        return;
      }
      typing = engine::Ref<engine::ui::InputField>(
          engine::Object::Create("Input", window)->AddComponent<engine::ui::InputField>());
      typing->Select();
    });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.rounds, 1);
    EXPECT_EQ(run.robotTaps, 0);
    EXPECT_GT(Count(run.events, "seat 0 MELD"), 0);
    EXPECT_FALSE(focusLost) << "a tap took the input's focus";
  }
}

// A decision in a computer seat's inbox that the seat could not make is refused before the
// engine sees it; the master made it, so the table ends on the error path.
TEST_F(GameControlTest, AnImpossibleDecisionInAComputerSeatsInboxEndsTheTable) {
  bool injected = false;
  const MatchRun run = Play(Settings(9, 1), [&](GameControl& control) {
    const DfGame* game = control.game();
    if (injected || !game || control.eventLog().empty() || control.players().empty()) return;
    if (control.eventLog().back() != "event START_TURN") return;
    const DfPlayer* current = game->playerCurrent;
    if (!current || current->id == 0) return;
    // A card of the user's hand, which the computer seat does not hold.
    const DfPlayer* user = control.players().front();
    DfMeld meld;
    meld.addCard(user->hand.front());
    auto* manager = control.object().GetComponent<table::GameManager>();
    manager->GetGamePlayerDfId(current->id).EnqueueAction(game->GetActionId(), meld, true);
    injected = true;
  });
  ASSERT_TRUE(injected);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(Count(run.events, "refused Disable Action:MELD,meld="), 1);
  EXPECT_EQ(Count(run.events, "seat ", " MELD "), Count(run.events, "event MELD"))
      << "the refused meld never reached the engine";
}

// A lost connection finishes the room's game under the table while the error scene is on its
// way: the table lets go of it at once and never touches it again.
TEST_F(GameControlTest, AGameFinishedUnderTheTableIsLetGoWithoutTouchingIt) {
  int framesAfter = -1;
  const MatchRun run = Play(Settings(9, 2), [&](GameControl& control) {
    if (framesAfter >= 0) {
      if (++framesAfter == 10) engine::Application::Current()->Quit(0);
      return;
    }
    if (!control.game() || control.eventLog().empty()) return;
    if (control.eventLog().back() != "event START_TURN") return;
    control.gameManager()->FinishGame();
    framesAfter = 0;
  });
  ASSERT_GE(framesAfter, 10);
  EXPECT_TRUE(run.finished);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(Count(run.events, "the game ended under the table"), 1);
  EXPECT_EQ(run.rounds, 0);
}

// Once the user has finished, a tap on another seat's panel turns the table to that seat: its
// cards come to the bottom, the views keep following the engine, and the round's end turns
// the table back to the user's own seat.
TEST_F(GameControlTest, AFinishedUserLooksAtAnotherHandUntilTheRoundEnds) {
  using Phase = GameControl::Phase;
  enum class Stage { Playing, Turned, Back } stage = Stage::Playing;
  int turnedFrames = 0, countsOffSeat = 0;
  table::PracticeSettings settings = Settings(12, 3);
  settings.players = 5;
  int tipFrames = 0;
  const MatchRun run = Play(settings, [&](GameControl& control) {
    if (Dialog* dialog = control.dialog(); dialog && dialog->isOpen()) {
      ++tipFrames;
      EXPECT_EQ(dialog->messageLabel->text(), GameControl::kViewTip);
    }
    const DfGame* game = control.game();
    if (!game || control.panels.empty()) return;
    PlayerInfoView& bottom = *control.panels.front();
    if (stage == Stage::Playing) {
      const DfPlayer* user = control.players().front();
      if (user->isAlive() || game->isFinishRound() || control.loop().Top() != Phase::LOOP) return;
      PlayerInfoView& other = *control.panels[2];
      const int seat = other.playerInfo()->dfId();
      control.ChangeUserView(other);
      if (bottom.playerInfo()->dfId() != seat) return;  // not yet offered: try next frame
      stage = Stage::Turned;
      EXPECT_EQ(control.players().front()->id, seat);
    } else if (stage == Stage::Turned) {
      if (!bottom.IsOwn()) {
        ++turnedFrames;
        // Each hand count goes with its seat: shown while that seat still plays.
        for (std::size_t i = 0; control.loop().Top() == Phase::LOOP && i < control.players().size();
             ++i) {
          const bool counted = control.panels[i]->labelMai->object().activeInHierarchy();
          if (counted != control.players()[i]->isAlive()) ++countsOffSeat;
        }
        return;
      }
      stage = Stage::Back;
      EXPECT_TRUE(game->isFinishRound()) << "back to the user's seat only at the round's end";
    }
  });
  EXPECT_EQ(stage, Stage::Back);
  EXPECT_GT(turnedFrames, 30);
  EXPECT_EQ(countsOffSeat, 0);
  // The tip on what a finished user may do is shown once, and the robot reads and closes it.
  EXPECT_GT(tipFrames, 0);
  EXPECT_LT(tipFrames, 60);
  EXPECT_EQ(run.exitCode, 0);
  for (const std::string& e : run.viewErrors) ADD_FAILURE() << e;
}

// The user's turn: the robot has picked its cards, which stand raised above the hand, and the
// play and cancel buttons and the time gauge are shown.
TEST_F(GameControlTest, SnapshotOfTheUsersTurn) {
  const MatchRun run = Play(Settings(7, 1), {}, "game_user_turn.png", [](GameControl& control) {
    UserInput* input = control.userInput.get();
    return input && input->provider() == input->providerAction.get() &&
           input->GetSelectedNum() >= 1 && control.game()->field.size() >= 1 &&
           input->providerAction->buttonDasu->activeSelf() && !control.popup->isPlaying();
  });
  EXPECT_EQ(run.exitCode, 0);
}

// A rule without a turn limit: the user's turn shows the turning circle in the gauge's place,
// never the gauge, and the circle goes when the turn ends.
TEST_F(GameControlTest, AnUnlimitedTurnShowsTheTurningCircleInsteadOfTheGauge) {
  table::PracticeSettings s = Settings(7, 1);
  s.rule.allottedTime = 0;
  int circleTurns = 0, gaugeSeen = 0;
  bool inTurn = false;
  const auto userTurn = [](GameControl& control) {
    UserInput* input = control.userInput.get();
    return input && input->provider() == input->providerAction.get();
  };
  const MatchRun run = Play(
      s,
      [&](GameControl& control) {
        const bool circle = control.timerView->infinity->object().activeInHierarchy();
        if (control.timerView->object().activeInHierarchy()) ++gaugeSeen;
        if (userTurn(control) && circle && !inTurn) ++circleTurns;
        inTurn = userTurn(control) && circle;
      },
      "game_user_turn_unlimited.png",
      [&](GameControl& control) {
        UserInput* input = control.userInput.get();
        return userTurn(control) && input->GetSelectedNum() >= 1 &&
               control.timerView->infinity->object().activeInHierarchy() &&
               !control.popup->isPlaying();
      });
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_GT(circleTurns, 0);
  EXPECT_EQ(gaugeSeen, 0);
}

// Five seats: the sides at their anchors, the two upper panels pushed apart; the user's turn
// with the opponents' hands fanned small beside and below their panels.
TEST_F(GameControlTest, SnapshotOfFiveSeats) {
  table::PracticeSettings s = Settings(11, 1);
  s.players = 5;
  const MatchRun run = Play(s, {}, "game_five_seats.png", [](GameControl& control) {
    UserInput* input = control.userInput.get();
    return input && input->provider() == input->providerAction.get() &&
           control.game()->field.size() >= 1 && !control.popup->isPlaying() &&
           !control.pile->dealing();
  });
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.errors, 0);
}

// A room with a remote human in seat 1: this client is the master. The remote seat's
// decisions come from its inbox; the table waits for them, takes the valid ones, and when one
// names a card that seat does not hold, closes that player's connection. His seat then goes
// to the master's computer player and the round plays on.
class RoomOnline : public FakeOnline {
 public:
  RoomOnline() {
    for (int seat = 0; seat < 4; ++seat) {
      const std::int32_t id = seat == 0   ? 1
                              : seat == 1 ? 2
                                          : services::RoomMember::kNpcIdFloor + seat;
      std::string name = "P";
      name.append(std::to_string(seat));
      members.push_back(std::make_unique<FakeMember>(id, name, seat));
      members.back()->online = seat < 2;
      players.push_back(members.back().get());
    }
    room.rule.playerNum = 4;
    room.roomId = "room7";
    room.hostPlayerId = 1;
  }
  bool IsMasterClient() const override { return true; }
  bool IsInGame() const override { return true; }
  bool IsOfflineMode() const override { return false; }
  std::optional<services::RoomSummary> RoomInfo() const override { return room; }
  std::vector<services::RoomMember*> Players() const override { return players; }
  void CloseConnection(std::int32_t actor) override {
    closed.push_back(actor);
    members[1]->online = false;
  }

  services::RoomSummary room;
  std::vector<std::unique_ptr<FakeMember>> members;
  std::vector<services::RoomMember*> players;
  std::vector<std::int32_t> closed;
};

TEST_F(GameControlTest, ARemoteSeatIsAwaitedCheckedAndTakenOverAfterAnImpossibleDecision) {
  RoomOnline room;
  services::Services::Install(&room);
  table::PracticeSettings s = Settings(31, 1);
  DfAI remote;
  int fed = 0;
  int waited = 0;
  int closedAt = -1;
  const MatchRun run = Play(s, [&](GameControl& control) {
    DfGame* game = const_cast<DfGame*>(control.game());
    if (!game || !game->playerCurrent || game->playerCurrent->id != 1) return;
    if (control.loop().Top() != GameControl::Phase::WAIT_OTHER_PLAYER) return;
    auto* manager = control.object().GetComponent<table::GameManager>();
    table::GamePlayer& inbox = manager->GetGamePlayerDfId(1);
    if (!inbox.isActionEmpty()) return;
    // The remote player takes ten frames to decide; the table waits meanwhile.
    if (++waited % 10 != 0) return;
    DfPlayer& seat = *game->playerCurrent;
    if (fed < 3) {
      // The remote client's own choice, as it would arrive through the relay.
      remote.Reset(game, &seat, DfAI::Type::None);
      const DfMeld* meld = nullptr;
      if (remote.getAction(meld) == DfGame::Action::MELD && meld) {
        inbox.EnqueueAction(game->GetActionId(), *meld, true);
      } else {
        inbox.EnqueueActionPass(game->GetActionId());
      }
    } else {
      DfMeld stolen;
      stolen.addCard(control.players().front()->hand.front());
      inbox.EnqueueAction(game->GetActionId(), stolen, true);
      closedAt = static_cast<int>(control.eventLog().size());
    }
    ++fed;
  });
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.rounds, 1);
  EXPECT_EQ(fed, 4) << "once his connection is closed, the master decides his seat";
  EXPECT_EQ(waited, 40);
  EXPECT_EQ(room.closed, std::vector<std::int32_t>{1});
  EXPECT_EQ(Count(run.events, "refused Disable Action:MELD"), 1);
  ASSERT_GT(closedAt, 0);
  EXPECT_GT(
      Count(std::vector<std::string>(run.events.begin() + closedAt, run.events.end()), "seat 1 "),
      0)
      << "the seat plays on after the takeover";
  EXPECT_EQ(run.errors, 0);
}

// A remote player who sends a decision for a later turn than his seat's next one: the call is
// refused like an impossible decision (his connection closed on the master) and never reaches
// the engine's own check, which would end the table.
TEST_F(GameControlTest, ADecisionAheadOfTheSeatsTurnIsRefusedAndTheSeatTakenOver) {
  RoomOnline room;
  services::Services::Install(&room);
  int fed = 0;
  const MatchRun run = Play(Settings(31, 1), [&](GameControl& control) {
    DfGame* game = const_cast<DfGame*>(control.game());
    if (!game || !game->playerCurrent || game->playerCurrent->id != 1 || fed > 0) return;
    if (control.loop().Top() != GameControl::Phase::WAIT_OTHER_PLAYER) return;
    auto* manager = control.object().GetComponent<table::GameManager>();
    manager->GetGamePlayerDfId(1).EnqueueActionPass(game->GetActionId() + 3);
    ++fed;
  });
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.rounds, 1);
  EXPECT_EQ(room.closed, std::vector<std::int32_t>{1});
  EXPECT_EQ(Count(run.events, "refused actionData.actionId="), 1);
  EXPECT_EQ(run.errors, 0);
}

// A remote player who never answers: the master waits as long as his own time bank would let
// him think, then closes his connection and its computer player decides the seat.
TEST_F(GameControlTest, ARemoteSeatThatNeverAnswersIsTakenOverOnceItsTimeBankIsSpent) {
  RoomOnline room;
  services::Services::Install(&room);
  double waitStart = -1;
  double closedAt = -1;
  DfRule rule;
  const MatchRun run = Play(Settings(31, 1), [&](GameControl& control) {
    // The other client runs on this test's clock.
    control.object().GetComponent<table::GameManager>()->UseWallClock(engine::Time::time);
    const DfGame* game = control.game();
    if (game) rule = game->rule;
    const bool waiting = game && game->playerCurrent && game->playerCurrent->id == 1 &&
                         control.loop().Top() == GameControl::Phase::WAIT_OTHER_PLAYER;
    if (waiting && waitStart < 0) waitStart = engine::Time::time();
    if (!room.closed.empty() && closedAt < 0) closedAt = engine::Time::time();
  });
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.rounds, 1);
  EXPECT_EQ(room.closed, std::vector<std::int32_t>{1});
  ASSERT_GE(waitStart, 0);
  const double bank = std::max<double>(rule.GetAllottedTime(), 10) + 5;
  EXPECT_GT(closedAt - waitStart, bank) << "never before his own client would have answered";
  EXPECT_LT(closedAt - waitStart, bank + 16);
  EXPECT_EQ(Count(run.events, "seat 1 silent: closing 2"), 1);
  EXPECT_EQ(run.errors, 0);
}

// A room in its game whose user is a spectator. This client decides every seat, as the master
// does: the seats' members have dropped out, and with `withComputer` seat 3 is a computer
// player's. The seat requests the user sends are kept; the test answers them.
class SpectatorRoom : public FakeOnline {
 public:
  static constexpr std::int32_t kComputerId = services::RoomMember::kNpcIdFloor + 3;

  explicit SpectatorRoom(bool withComputer) {
    for (int seat = 0; seat < 4; ++seat) {
      const std::int32_t id = withComputer && seat == 3 ? kComputerId : 2 + seat;
      std::string name = "P";
      name.append(std::to_string(seat));
      members.push_back(std::make_unique<FakeMember>(id, name, seat));
      members.back()->online = false;
      players.push_back(members.back().get());
    }
    members.push_back(std::make_unique<FakeMember>(ownId, "あなた", -1));
    user = members.back().get();
    audiences.push_back(user);
    room.rule.playerNum = 4;
    room.roomId = "room9";
    room.hostPlayerId = 2;
  }
  bool IsMasterClient() const override { return true; }
  bool IsInGame() const override { return true; }
  bool IsOfflineMode() const override { return false; }
  bool IsAudience() const override { return !audiences.empty(); }
  std::optional<services::RoomSummary> RoomInfo() const override { return room; }
  std::vector<services::RoomMember*> Players() const override { return players; }
  void ChangeFromAudience(std::int32_t uniqueIdNpc) override { requests.push_back(uniqueIdNpc); }
  engine::Event<>& onChangeMasterClient() override { return masterChanged; }
  engine::Event<bool>& onResultChangeFromAudience() override { return answered; }

  // The master's side of a granted request: the user sits down in the computer's seat.
  void SeatUserInPlaceOfTheComputer() {
    user->SetSeat(3);
    user->online = true;
    players[3] = user;
    audiences.clear();
    roster.Raise();
  }

  services::RoomSummary room;
  std::vector<std::unique_ptr<FakeMember>> members;
  std::vector<services::RoomMember*> players;
  FakeMember* user = nullptr;
  std::vector<std::int32_t> requests;
  engine::Event<> masterChanged;
  engine::Event<bool> answered;
};

// A spectator whom no computer seat is offered may look at the seats' hands while the round
// runs: a tap on a seat's panel turns the table to it.
TEST_F(GameControlTest, ASpectatorWithNoSeatToTakeLooksAtTheSeatsHandsDuringTheRound) {
  SpectatorRoom room(false);
  services::Services::Install(&room);
  table::PracticeSettings s = Settings(31, 1);
  std::vector<int> viewed;
  const MatchRun run = Play(s, [&](GameControl& control) {
    const DfGame* game = control.game();
    if (!game || game->isFinishRound() || control.panels.size() < 4 || viewed.size() >= 2) return;
    if (control.loop().Top() != GameControl::Phase::LOOP || !control.panels[2]->playerInfo()) {
      return;
    }
    const int seat = control.panels[2]->playerInfo()->dfId();
    control.ChangeUserView(*control.panels[2]);
    if (control.panels.front()->playerInfo()->dfId() == seat) viewed.push_back(seat);
  });
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(viewed.size(), 2u) << "two taps, each turning the table to another seat";
  EXPECT_TRUE(room.requests.empty());
  for (const std::string& e : run.viewErrors) ADD_FAILURE() << e;
}

// A spectator offered the computer's seat answers Yes and asks the master. When the master
// changes before answering, the request goes again, to the new master, for the same seat.
// While an answer that takes longer than half a second is awaited the connecting overlay shows
// and the view stays; a quicker answer opens no overlay. Once the seat is granted the user
// plays it from his own hand input.
TEST_F(GameControlTest, ASeatRequestGoesAgainToANewMasterAndItsAnswerSeatsTheSpectator) {
  struct Case {
    const char* name;
    int answerAfterFrames;  // frames the master takes (30 frames are a second)
    bool masterChanges;     // the master changes then, and the new one answers
    bool overlay;
  };
  const Case cases[] = {{"the master changes after a second", 30, true, true},
                        {"the master answers within a moment", 5, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpectatorRoom room(true);
    services::Services::Install(&room);
    table::PracticeSettings s = Settings(31, 1);
    int framesAsked = 0;
    bool overlayWhileAsked = false;
    bool viewTurnedWhileAsked = false;
    bool overlayAfterAnswer = false;
    int userTurns = 0;
    const std::size_t answeredAt = c.masterChanges ? 2 : 1;
    const MatchRun run = Play(s, [&](GameControl& control) {
      DialogConnecting* connecting = control.connecting();
      const bool overlay = connecting && connecting->object().activeSelf();
      if (room.requests.size() == 1 && framesAsked < c.answerAfterFrames) {
        overlayWhileAsked = overlayWhileAsked || overlay;
        if (++framesAsked < c.answerAfterFrames) return;
        if (control.panels.size() >= 4 && control.panels[2]->playerInfo()) {
          const int shown = control.panels.front()->playerInfo()->dfId();
          control.ChangeUserView(*control.panels[2]);
          viewTurnedWhileAsked = control.panels.front()->playerInfo()->dfId() != shown;
        }
        if (c.masterChanges) room.masterChanged.Raise();
      }
      if (room.requests.size() == answeredAt && !room.audiences.empty() &&
          framesAsked == c.answerAfterFrames) {
        room.SeatUserInPlaceOfTheComputer();
        room.answered.Raise(true);
      } else if (room.audiences.empty() && control.userInput && control.userInput->isWaitInput()) {
        ++userTurns;
        overlayAfterAnswer = overlayAfterAnswer || overlay;
      }
    });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(room.requests, std::vector<std::int32_t>(answeredAt, SpectatorRoom::kComputerId));
    EXPECT_EQ(overlayWhileAsked, c.overlay);
    EXPECT_FALSE(viewTurnedWhileAsked);
    EXPECT_GT(userTurns, 0) << "the user's own input plays the seat he took";
    EXPECT_FALSE(overlayAfterAnswer);
    EXPECT_EQ(run.errors, 0);
    for (const std::string& e : run.viewErrors) ADD_FAILURE() << e;
  }
}

// The question stays open while the spectator thinks; the computer's seat goes to somebody
// else meanwhile. The question closes unanswered, no request is sent, and the spectator may
// look at the seats' hands for the rest of the round.
TEST_F(GameControlTest, TheTakeoverQuestionClosesWhenTheLastComputerSeatIsGone) {
  SpectatorRoom room(true);
  services::Services::Install(&room);
  OnlineTable::Settings thinking;
  thinking.robotTakeoverAfter = 5;
  OnlineTable::Configure(thinking);
  table::PracticeSettings s = Settings(31, 1);
  FakeMember other(9, "P9", 3);
  other.online = false;
  int framesOpen = 0;
  bool closed = false;
  bool viewed = false;
  const MatchRun run = Play(s, [&](GameControl& control) {
    Dialog* question = control.dialog();
    if (!closed && question && question->isOpen()) {
      if (++framesOpen < 30) return;
      room.players[3] = &other;
      room.roster.Raise();
      closed = !question->isOpen();
      return;
    }
    const DfGame* game = control.game();
    if (!closed || viewed || !game || game->isFinishRound() || control.panels.size() < 4) return;
    if (control.loop().Top() != GameControl::Phase::LOOP || !control.panels[2]->playerInfo()) {
      return;
    }
    const int seat = control.panels[2]->playerInfo()->dfId();
    control.ChangeUserView(*control.panels[2]);
    viewed = control.panels.front()->playerInfo()->dfId() == seat;
  });
  OnlineTable::Configure({});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(closed) << "the question closes at the roster update";
  EXPECT_TRUE(room.requests.empty());
  EXPECT_TRUE(viewed) << "a spectator again, he may look at the seats' hands";
}

// A remote human's pass is shown after a random moment of his turn (0.8 s here): one that
// comes at once is held for what is left of it, one that comes later is shown at once.
TEST_F(GameControlTest, ARemotePassIsHeldForTheRestOfItsRandomMomentUnlessItComesLate) {
  struct Case {
    const char* name;
    int feedAfterFrames;  // frames the table has waited for the seat when its decision comes
    bool held;
  };
  const Case cases[] = {{"a pass at once", 0, true}, {"a pass after 1.3 s", 40, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoomOnline room;
    services::Services::Install(&room);
    engine::Random::SetSource([] { return 0.8; });
    DfAI remote;
    int waited = 0;
    int passes = 0;
    int heldFrames = 0;
    int longestHold = 0;
    int hold = 0;
    table::PracticeSettings s = Settings(31, 1);
    const MatchRun run = Play(s, [&](GameControl& control) {
      if (control.loop().Top() == GameControl::Phase::WAIT_DELAY_PASS) {
        ++heldFrames;
        longestHold = std::max(longestHold, ++hold);
        return;
      }
      hold = 0;
      DfGame* game = const_cast<DfGame*>(control.game());
      if (!game || !game->playerCurrent || game->playerCurrent->id != 1) return;
      if (control.loop().Top() != GameControl::Phase::WAIT_OTHER_PLAYER) return;
      table::GamePlayer& inbox =
          control.object().GetComponent<table::GameManager>()->GetGamePlayerDfId(1);
      if (!inbox.isActionEmpty() || waited++ < c.feedAfterFrames) return;
      waited = 0;
      remote.Reset(game, game->playerCurrent, DfAI::Type::None);
      const DfMeld* meld = nullptr;
      if (!game->field.empty()) {
        inbox.EnqueueActionPass(game->GetActionId());
        ++passes;
      } else if (remote.getAction(meld) == DfGame::Action::MELD && meld) {
        inbox.EnqueueAction(game->GetActionId(), *meld, true);
      }
    });
    engine::Random::SetSource(nullptr);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_GT(passes, 0);
    if (c.held) {
      EXPECT_GT(heldFrames, 0);
      EXPECT_LE(longestHold, 25) << "never longer than the moment drawn";
    } else {
      EXPECT_EQ(heldFrames, 0);
    }
  }
}

// The friend invitation window as the table opens it: its object, shown until a frame test
// hides it, and what the table handed over.
class InvitationScreens : public services::AbsentScreens {
 public:
  engine::Object* OpenInvitationWindow(const services::RoomSummary& room,
                                       std::function<Dialog*()> getDialog,
                                       std::function<DialogConnecting*()> getConnecting) override {
    ++opened;
    roomId = room.roomId;
    gettersGiven = getDialog != nullptr && getConnecting != nullptr;
    window = engine::Object::Create("InvitationWindow");
    return window.get();
  }
  int opened = 0;
  std::string roomId;
  bool gettersGiven = false;
  engine::Ref<engine::Object> window;
};

// A room whose game has not begun yet.
class WaitingRoomOnline : public RoomOnline {
 public:
  bool IsInGame() const override { return false; }
};

// In a friends room the user made, with push notifications on, the first round's set-up opens
// the invitation window and waits for it to hide before going on to the waiting room; then it
// destroys the window. Anybody else's room, or push notifications off, opens none.
TEST_F(GameControlTest, TheInvitationWindowOpensOnlyInTheHostsFirstFriendsRound) {
  struct Case {
    const char* name;
    std::int32_t host;
    bool push;
    int opened;
  };
  const Case cases[] = {{"the user's friends room", 1, true, 1},
                        {"another member's room", 2, true, 0},
                        {"push notifications off", 1, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WaitingRoomOnline room;
    room.room.hostPlayerId = c.host;
    InvitationScreens screens;
    Config::instance().pushNotification = c.push;
    services::Services::Install(&room);
    services::Services::Install(&screens);
    table::PracticeSettings s = Settings(31, 1);
    GameControl::Configure(s);
    int openFrames = 0;
    bool roundBeganWhileOpen = false;
    bool destroyed = false;
    int frames = 0;
    RunTable(200, [&](Table&) {
      GameControl* control = Control();
      engine::Object* window = screens.window.get();
      if (openFrames >= 20 && !window) destroyed = true;
      if (control && window && window->activeSelf()) {
        if (control->game() != nullptr) roundBeganWhileOpen = true;
        if (++openFrames == 20) window->SetActive(false);  // the user closes it
      }
      return ++frames > 120;
    });
    services::Services::UninstallAll();
    Config::instance().pushNotification = true;
    EXPECT_EQ(screens.opened, c.opened);
    EXPECT_FALSE(roundBeganWhileOpen);
    if (c.opened > 0) {
      EXPECT_EQ(screens.roomId, "room7");
      EXPECT_TRUE(screens.gettersGiven);
      EXPECT_EQ(openFrames, 20);
      EXPECT_TRUE(destroyed) << "the table destroys the hidden window";
    }
  }
}

// The richest seat's exchange: the user, first in the last round, picks the two cards he
// gives; the balloon asks for them and the first is already raised.
TEST_F(GameControlTest, SnapshotOfTheUsersExchangeChoice) {
  table::PracticeSettings settings = Settings(12, 3);
  settings.players = 5;
  const MatchRun run = Play(settings, {}, "game_exchange_choice.png", [](GameControl& control) {
    UserInput* input = control.userInput.get();
    return input && input->provider() == input->providerSwap.get() &&
           !input->providerSwap->withoutResult && input->GetSelectedNum() >= 1 &&
           control.dialogInfomation->message->object().activeInHierarchy() &&
           !control.popup->isPlaying();
  });
  EXPECT_EQ(run.exitCode, 0);
}

}  // namespace
}  // namespace daifugo::testing

namespace daifugo::testing {
namespace {

// A turn's marks play out: the cursor flies from the seat whose turn ended last, the spotlight
// of that seat fades out while the next one fades in, and a pass or skip sign stays on its
// seat until the field clears (or that seat's turn comes again).
TEST_F(GameControlTest, TheTurnMarksPlayOutAndPassSignsStayUntilTheFieldClears) {
  int cursorFlights = 0, twoSpotlights = 0, signsAtOthersTurn = 0, signsAfterClear = 0;
  bool clearing = false;
  const MatchRun run = Play(Settings(7, 1), [&](GameControl& control) {
    if (!control.game() || control.eventLog().empty()) return;
    int spotlights = 0, signs = 0;
    for (const auto& panel : control.panels) {
      const engine::Vec3 at = panel->cursor->localPosition();
      if (panel->cursor->activeSelf() && Moving(*panel->cursor) &&
          (at.x != panel->posCursor.x || at.y != panel->posCursor.y)) {
        ++cursorFlights;
      }
      if (panel->soptlight->activeSelf()) ++spotlights;
      if (panel->sign == PlayerInfoView::Sign::Pass || panel->sign == PlayerInfoView::Sign::Skip) {
        ++signs;
      }
    }
    if (spotlights >= 2) ++twoSpotlights;
    const std::string& last = control.eventLog().back();
    if (last == "event START_TURN" && signs > 0) ++signsAtOthersTurn;
    // Once the cleared field's sweep has played, no sign is left.
    if (last == "event CLEAR_FIELD") clearing = true;
    if (clearing && last != "event CLEAR_FIELD") {
      clearing = false;
      if (signs > 0) ++signsAfterClear;
    }
  });
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_GT(cursorFlights, 0);
  EXPECT_GT(twoSpotlights, 0) << "the last seat's spotlight fades out beside the next one";
  EXPECT_GT(signsAtOthersTurn, 0) << "a pass stays shown through the next seats' turns";
  EXPECT_EQ(signsAfterClear, 0);
  for (const std::string& e : run.viewErrors) ADD_FAILURE() << e;
}

// A seat change slides the panels to their seats' new places over a second before play goes
// on; every panel ends on its own place.
TEST_F(GameControlTest, ASeatChangeSlidesThePanelsToTheirNewPlaces) {
  table::PracticeSettings s = Settings(103, 3);
  s.rule.sekiGae = DfRule::EnumSekiGae::Random;
  int slideFrames = 0, longest = 0, run = 0;
  std::vector<engine::Vec3> places;
  bool offPlace = false;
  const MatchRun match = Play(s, [&](GameControl& control) {
    if (!control.game() || control.eventLog().empty()) return;
    if (places.empty()) {
      for (const auto& panel : control.panels) places.push_back(panel->object().localPosition());
    }
    const bool sliding = std::any_of(control.panels.begin(), control.panels.end(),
                                     [](const auto& p) { return Moving(p->object()); });
    if (sliding && control.eventLog().back() == "banner SEKIGAE") {
      ++slideFrames;
      longest = std::max(longest, ++run);
      EXPECT_NE(control.loop().Top(), GameControl::Phase::LOOP) << "the engine waits for it";
    } else {
      run = 0;
    }
    if (control.eventLog().back() == "event START_TURN") {
      for (std::size_t i = 0; i < control.panels.size(); ++i) {
        const engine::Vec3 at = control.panels[i]->object().localPosition();
        if (at.x != places[i].x || at.y != places[i].y) offPlace = true;
      }
    }
  });
  EXPECT_EQ(match.exitCode, 0);
  EXPECT_GT(Count(match.events, "banner SEKIGAE"), 0);
  EXPECT_GT(slideFrames, 0);
  EXPECT_GE(longest, 25) << "a slide of about a second (30 frames)";
  EXPECT_FALSE(offPlace);
  for (const std::string& e : match.viewErrors) ADD_FAILURE() << e;
}

// A rule naming no computer strength of the three is refused when the seats are bound again,
// before any panel or computer player changes; the engine itself takes no such rule, so the
// test changes the running engine's rule.
TEST_F(GameControlTest, AnUnknownComputerStrengthIsRefusedWhenTheSeatsAreBound) {
  SpectatorRoom room(false);
  services::Services::Install(&room);
  bool tried = false;
  const MatchRun run = Play(Settings(31, 1), [&](GameControl& control) {
    DfGame* game = const_cast<DfGame*>(control.game());
    if (tried || !game || control.loop().Top() != GameControl::Phase::LOOP) return;
    if (Count(control.eventLog(), "event START_TURN") == 0) return;
    tried = true;
    const std::vector<DfPlayer*> before = control.players();
    const services::RoomMember* shown = control.panels.front()->playerInfo();
    game->rule.ai = static_cast<DfRule::EnumAI>(7);
    try {
      control.ChangeUserView(*control.panels[2]);
      ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "ai=7");
    }
    game->rule.ai = DfRule::EnumAI::Normal;
    EXPECT_EQ(control.players(), before);
    EXPECT_EQ(control.panels.front()->playerInfo(), shown);
  });
  EXPECT_TRUE(tried);
  EXPECT_EQ(run.exitCode, 0);
  for (const std::string& e : run.viewErrors) ADD_FAILURE() << e;
}

// The game server as the table reports to it.
class ReportingServer : public services::AbsentGameServer {
 public:
  void AddBugLog(const std::string& text) override { reports.push_back(text); }
  std::vector<std::string> reports;
};

// A view that shows other than the engine (here a hand count) is only reported: one entry in
// the bug report with the table's state, no error in the log, and the match plays on.
TEST_F(GameControlTest, AViewMismatchGoesToTheBugReportAndPlayGoesOn) {
  ReportingServer server;
  services::Services::Install(&server);
  bool spoilt = false;
  const MatchRun run = Play(Settings(7, 1), [&](GameControl& control) {
    if (spoilt || !control.game() || control.loop().Top() != GameControl::Phase::LOOP) return;
    PlayerInfoView& panel = *control.panels[1];
    if (!panel.labelMai->object().activeInHierarchy()) return;
    panel.labelMai->SetText("99M");
    spoilt = true;
  });
  ASSERT_TRUE(spoilt);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.rounds, 1);
  EXPECT_EQ(run.errors, 0);
  ASSERT_EQ(run.viewErrors.size(), 1u);
  ASSERT_EQ(server.reports.size(), 1u);
  EXPECT_EQ(server.reports[0].rfind("table view: seat ", 0), 0u) << server.reports[0];
  EXPECT_NE(server.reports[0].find("counts 99M"), std::string::npos);
  EXPECT_NE(server.reports[0].find("\"playerViews\""), std::string::npos);
}

// A spectator in a room whose game has not begun yet.
class WaitingSpectatorRoom : public SpectatorRoom {
 public:
  WaitingSpectatorRoom() : SpectatorRoom(true) {}
  bool IsInGame() const override { return false; }
};

// A spectator's view starts on the computer seat he could take over: in the waiting room that
// seat's member is at the user position.
TEST_F(GameControlTest, ASpectatorsViewStartsOnTheSeatHeCouldTakeOver) {
  WaitingSpectatorRoom room;
  services::Services::Install(&room);
  GameControl::Configure(Settings(31, 1));
  std::int32_t shown = 0;
  bool waiting = false;
  int frames = 0;
  RunTable(60, [&](Table&) {
    if (++frames < 30) return false;
    GameControl* control = Control();
    const PlayerInfoView* user =
        control && !control->panels.empty() ? control->panels.front().get() : nullptr;
    if (user && user->playerInfo()) shown = user->playerInfo()->uniqueId();
    waiting = control && control->game() == nullptr;
    return true;
  });
  services::Services::UninstallAll();
  EXPECT_TRUE(waiting);
  EXPECT_EQ(shown, SpectatorRoom::kComputerId);
}

}  // namespace
}  // namespace daifugo::testing
