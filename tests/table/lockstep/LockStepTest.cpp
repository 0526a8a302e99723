// Clients in lock step through the real relay: every seat decided by exactly one client, the
// same replay bytes on every client at every round's end, late clients catching up from the
// resume string, forged calls ignored, and the replay tool rebuilding what was played.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "LockStepClient.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/net/NetLog.h"
#include "relay/RelayHarness.h"
#include "rules/Base64.h"
#include "rules/DfGameRank.h"
#include "table/TableCallPayload.h"

namespace lockstep {
namespace {

using daifugo::DfCard;
using daifugo::DfGame;
using daifugo::DfRule;
using daifugo::table::TableCallPayload;

// Upper limit of real time for one wait; RunUntil returns as soon as its condition holds.
constexpr double kRunSeconds = 60;

// Owns the relay, the engine application, the plans and the clients of one test. Clients refer to
// their plan and to the application, so they have to go before either. Tests call Plan, then Seat
// or Add, and drive everything with RunUntil.
class LockStepTest : public ::testing::Test {
 protected:
  LockStepTest() {
    engine::Logger::SetEcho(false);
    engine::net::NetLog::SetSink(nullptr);
  }
  ~LockStepTest() override {
    // The order matters: the clients' destructors still use the plans and the engine, the extra
    // frame then removes their objects, and only after that may the application go.
    clients.clear();
    app->RunFrame();  // the clients' objects go at the end of a frame
    app.reset();
    engine::Logger::SetEcho(true);
  }

  // Seats: `humans` players (client i on seat humanSeats[i]) and computer players elsewhere.
  RoomPlan& Plan(const std::string& name, int playerNum, std::vector<int> humanSeats) {
    auto plan = std::make_unique<RoomPlan>();
    plan->roomName = name;
    plan->rule.playerNum = playerNum;
    plan->seats.resize(static_cast<size_t>(playerNum));
    // Every seat starts as a computer player, and the loop below replaces those of the humans.
    // With four players and humanSeats {0, 2, 3}, seat 1 stays with the computer.
    for (int seat = 0; seat < playerNum; ++seat) {
      plan->seats[static_cast<size_t>(seat)] = {tabletest::kNpcId + seat, true};
    }
    for (size_t i = 0; i < humanSeats.size(); ++i) {
      // The plan is not in the list yet, so plans.size() is its own index. Seat must be given that
      // same index, or its clients would carry ids that no seat has.
      plan->seats[static_cast<size_t>(humanSeats[i])] = {HumanId(plans.size(), i), false};
    }
    plans.push_back(std::move(plan));
    // The list holds pointers, so the reference survives later calls of Plan.
    return *plans.back();
  }
  static int32_t HumanId(size_t room, size_t client) {
    // Client 3 of room 2 gets 1023. Ids stay distinct between rooms while a room has at most ten
    // clients.
    return static_cast<int32_t>(1000 + room * 10 + client);
  }

  LockStepClient& Add(RoomPlan& plan, int32_t id, bool creates, const HarnessRoom* from = nullptr) {
    clients.push_back(std::make_unique<LockStepClient>(static_cast<int>(clients.size()), id,
                                                       relay.port(), plan, creates, from));
    return *clients.back();
  }

  // The room's clients: the first creates the room, the others join it once it exists.
  std::vector<LockStepClient*> Seat(RoomPlan& plan, size_t roomIndex) {
    std::vector<LockStepClient*> room;
    // Counts clients, not seats: client k plays humanSeats[k]. With {2, 0, 3} in room 1 the first
    // client has id 1010 and sits on seat 2, although the loop creates it on reaching seat 0.
    size_t human = 0;
    for (const RoomPlan::Seat& s : plan.seats) {
      if (s.npc) continue;
      room.push_back(&Add(plan, HumanId(roomIndex, human), human == 0));
      if (human == 0) {
        LockStepClient* first = room.front();
        // EXPECT is used because ASSERT cannot return from a function that yields a value.
        EXPECT_TRUE(RunUntil(
            All(), [first] { return first->InRoom(); }, 5));
      }
      ++human;
    }
    return room;
  }

  // A snapshot of the current clients: it has to be taken again after one is added or removed.
  std::vector<LockStepClient*> All() const {
    std::vector<LockStepClient*> out;
    for (const auto& c : clients) out.push_back(c.get());
    return out;
  }

  static bool RoundsDone(const std::vector<LockStepClient*>& room, int rounds) {
    for (const LockStepClient* c : room) {
      // A failed set-up counts as done, so that the wait need not run out its time;
      // ExpectCleanPlay then reports the failure.
      if (c->InitFailed()) return true;
      if (!c->replays.contains(rounds)) return false;
    }
    return true;
  }

  // Every client's replay bytes at every round's end it saw equal the first client's.
  static void ExpectSameReplays(const std::vector<LockStepClient*>& room) {
    for (const LockStepClient* c : room) {
      // Only the rounds a client has seen are compared, so late joiners may lack earlier ones. The
      // first client must have every round that any other has.
      for (const auto& [round, bytes] : c->replays) {
        ASSERT_TRUE(room.front()->replays.contains(round)) << "round " << round;
        const std::vector<uint8_t>& first = room.front()->replays.at(round);
        // Length of the common beginning, for the message only: it tells where two logs part.
        size_t at = 0;
        while (at < bytes.size() && at < first.size() && bytes[at] == first[at]) ++at;
        EXPECT_TRUE(bytes == first)
            << "client " << c->index << " round " << round << ": differs from byte " << at << " of "
            << bytes.size() << " and " << first.size();
      }
    }
  }

  static void ExpectCleanPlay(const RoomPlan& plan, const std::vector<LockStepClient*>& room) {
    // Compared with an empty list instead of tested for emptiness, so that a failure prints the
    // texts.
    EXPECT_EQ(plan.faults, std::vector<std::string>{});
    for (const LockStepClient* c : room) {
      EXPECT_FALSE(c->InitFailed()) << "client " << c->index;
      EXPECT_EQ(c->server.bugLogs, std::vector<std::string>{}) << "client " << c->index;
      EXPECT_TRUE(c->server.errorScenes.empty()) << "client " << c->index;
    }
  }

  // Every client connects from 127.0.0.1.
  relaytest::RelayProcess relay{relaytest::kRelaxedPendingPeers};
  // Must exist before the first client, whose constructor creates an engine object.
  std::unique_ptr<engine::Application> app = std::make_unique<engine::Application>();
  std::vector<std::unique_ptr<RoomPlan>> plans;
  std::vector<std::unique_ptr<LockStepClient>> clients;
};

// The tool's output for one replay log, or the exit status as text when it failed.
std::string RunReplayTool(const std::vector<uint8_t>& replay) {
  // The log is passed as Base64 on the command line. Error output is merged into the pipe, so a
  // failure's text ends up in the result.
  const std::string command = std::string(DAIFUGO_BINARY_DIR) + "/tools/daifugo-rules replay " +
                              daifugo::Base64::Encode(replay) + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return "cannot run";
  std::string out;
  // The output is read to its end before the pipe is closed, so the tool can write everything.
  char buffer[512];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  // This is the wait status, not the bare exit code: on Linux a tool that ends with 1 shows up as
  // 256.
  const int status = ::pclose(pipe);
  return status == 0 ? out : "exit " + std::to_string(status) + ": " + out;
}

// The seat lines of the tool ("seat ID rank RANK cards N") in seat id order.
std::string SeatLines(const std::vector<int>& ranks) {
  // The index is the seat id. The caller searches for the whole text at once, so the tool must
  // print these lines together and in this order, each with no cards left.
  std::string text;
  for (size_t seat = 0; seat < ranks.size(); ++seat) {
    text += "seat " + std::to_string(seat) + " rank " +
            daifugo::RankName(static_cast<daifugo::DfGameRank>(ranks[seat])) + " cards 0\n";
  }
  return text;
}

TEST_F(LockStepTest, FiveRoundsUnderRandomRulesAreTheSameOnEveryClient) {
  ASSERT_TRUE(relay.ok());
  struct Case {
    int playerNum;
    std::vector<int> humanSeats;
  };
  // The first seat listed belongs to the client that creates the room. {5, {0, 4, 1, 3}} leaves
  // seat 2 to the computer, and the last case has no computer player.
  const Case cases[] = {{2, {1, 0}}, {4, {2, 0, 3}}, {5, {0, 4, 1, 3}}, {5, {3, 1, 0, 2, 4}}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("room " + std::to_string(i));
    RoomPlan& plan = Plan("five-" + std::to_string(i), cases[i].playerNum, cases[i].humanSeats);
    // A fixed seed per room makes the rules and deals repeatable.
    plan.rng.seed(static_cast<unsigned>(17 + i));
    plan.randomRulePerRound = true;
    const std::vector<LockStepClient*> room = Seat(plan, plans.size() - 1);
    ASSERT_TRUE(RunUntil(
        All(), [&] { return RoundsDone(room, 5); }, kRunSeconds));
    ExpectCleanPlay(plan, room);
    ExpectSameReplays(room);
    // Exactly five, as clients stop by themselves at roundsWanted, which is 5 by default.
    for (const LockStepClient* c : room) EXPECT_EQ(c->replays.size(), 5u);
    // Every decision was made by one client only, and the seats' own clients made theirs.
    EXPECT_FALSE(plan.deciders.empty());

    // The replay tool rebuilds each round from its log alone, with the ranks reached.
    for (const auto& [round, bytes] : room.front()->replays) {
      const std::string out = RunReplayTool(bytes);
      // The line end is part of the search text, so that "round 1" cannot match a longer number.
      EXPECT_NE(out.find("round " + std::to_string(round) + "\n"), std::string::npos) << out;
      EXPECT_NE(out.find(SeatLines(room.front()->ranks.at(round))), std::string::npos) << out;
    }
    // Lets the next case pump only its own clients. The pointers in room are dead from here on.
    clients.clear();
  }
}

TEST_F(LockStepTest, ADroppedPlayerIsDecidedByTheMasterAndCatchesUpWhenHeReturns) {
  ASSERT_TRUE(relay.ok());
  RoomPlan& plan = Plan("rejoin", 4, {0, 2, 3});
  plan.rng.seed(5);
  const std::vector<LockStepClient*> room = Seat(plan, 0);
  LockStepClient* master = room[0];
  LockStepClient* leaver = room[1];
  // Gives 0 until the master has a game, so the waits below can start before the set-up is over.
  const auto actionId = [master] {
    return master->manager->game() ? master->manager->game()->GetActionId() : 0;
  };
  ASSERT_TRUE(RunUntil(
      All(), [&] { return actionId() >= 8; }, kRunSeconds));
  // The leaver stops, lets its last calls go out and leaves the room.
  leaver->frozen = true;
  // The condition never holds, so this simply pumps for a tenth of a second, the frozen client
  // included.
  RunUntil(
      All(), [] { return false; }, 0.1);
  // Copied now, because the next step destroys the client. After it, leaver and its entry in room
  // must not be used.
  const int32_t leaverId = leaver->uniqueId;
  std::map<int, std::vector<uint8_t>> leaverReplays = leaver->replays;
  std::erase_if(clients, [leaver](const auto& c) { return c.get() == leaver; });
  const int dropped = actionId();
  // Play has to go on for 12 more action ids while the seat's own client is gone.
  ASSERT_TRUE(RunUntil(
      All(), [&] { return actionId() >= dropped + 12; }, kRunSeconds));
  EXPECT_FALSE(master->room.Find(leaverId)->isOnline());

  // He comes back on a new client and plays on from the resume string.
  LockStepClient& back = Add(plan, leaverId, false, &master->room);
  // A round number of at least 1 shows that the new client has built its game.
  ASSERT_TRUE(RunUntil(
      All(), [&] { return back.CurrentRound() >= 1; }, kRunSeconds));
  EXPECT_TRUE(back.manager->isResume());
  // Taken afresh, since room still holds the pointer to the destroyed client.
  std::vector<LockStepClient*> now = All();
  ASSERT_TRUE(RunUntil(
      All(), [&] { return RoundsDone(now, 3); }, kRunSeconds));
  ExpectCleanPlay(plan, now);
  ExpectSameReplays(now);
  EXPECT_TRUE(back.replays.contains(1));
  // Rounds the player ended before leaving must match too; if there were none, the loop checks
  // nothing.
  for (const auto& [round, bytes] : leaverReplays) EXPECT_EQ(bytes, master->replays.at(round));
}

TEST_F(LockStepTest, ASpectatorEnteringDuringTheExchangeReachesTheSameState) {
  ASSERT_TRUE(relay.ok());
  RoomPlan& plan = Plan("exchange", 4, {1, 3, 0});
  plan.rng.seed(9);
  // This exchange type brings about the SWAP_DOUJI phase that the test looks for below.
  plan.rule.swapType = DfRule::EnumSwapType::DOUJI;
  plan.rule.chooseDaihinmin = true;
  const std::vector<LockStepClient*> room = Seat(plan, 0);
  LockStepClient* master = room[0];
  // The master holds its exchange answers of round 2 back until the spectator has caught up.
  master->holdSwapRound = 2;
  ASSERT_TRUE(RunUntil(
      All(), [&] { return master->swapHeld; }, kRunSeconds));
  // Gives the answers of the other two players time to arrive, so that the spectator enters with
  // the exchange partly answered.
  RunUntil(
      All(), [] { return false; }, 0.1);
  const DfGame* game = master->manager->game();
  bool inExchange = false;
  // The whole stack is searched, as the exchange need not be its top entry.
  for (DfGame::Phase phase : game->phaseStack) {
    inExchange = inExchange || phase == DfGame::Phase::SWAP_DOUJI;
  }
  EXPECT_TRUE(inExchange);

  // The id 7777 belongs to no seat, so this client decides nothing and its manager has no player
  // of its own.
  LockStepClient& watcher = Add(plan, 7777, false, &master->room);
  ASSERT_TRUE(RunUntil(
      All(), [&] { return watcher.CurrentRound() == 2; }, kRunSeconds));
  EXPECT_TRUE(watcher.manager->isResume());
  EXPECT_EQ(watcher.manager->playerUser(), nullptr);
  // The game repeats its question on each turn, so clearing the number is enough to let the
  // answers out.
  master->holdSwapRound = 0;
  std::vector<LockStepClient*> now = All();
  ASSERT_TRUE(RunUntil(
      All(), [&] { return RoundsDone(now, 4); }, kRunSeconds));
  ExpectCleanPlay(plan, now);
  ExpectSameReplays(now);
  EXPECT_TRUE(watcher.replays.contains(2));
  EXPECT_TRUE(watcher.replays.contains(4));
}

TEST_F(LockStepTest, ForgedSendersSeatsAboveFourAndBrokenPayloadsAreIgnored) {
  ASSERT_TRUE(relay.ok());
  RoomPlan& plan = Plan("forged", 3, {0, 1, 2});
  plan.rng.seed(3);
  const std::vector<LockStepClient*> room = Seat(plan, 0);
  // A bare networking client without a game. It is not among All(), so each wait has to name it as
  // an extra or it would not be serviced.
  relaytest::RecordingClient hostile(relay.port(), "6666");
  hostile.client.Connect();
  ASSERT_TRUE(RunUntil(All(), [&] { return hostile.Has("master"); }, 5, {&hostile.client}));
  hostile.client.JoinLobby("lockstep");
  ASSERT_TRUE(RunUntil(All(), [&] { return hostile.client.InLobby(); }, 5, {&hostile.client}));
  hostile.client.JoinRoom("forged");
  ASSERT_TRUE(RunUntil(All(), [&] { return hostile.client.InRoom(); }, 5, {&hostile.client}));
  LockStepClient* master = room[0];
  // Waits until play is under way, so that the forged calls meet a running game.
  ASSERT_TRUE(RunUntil(
      All(), [&] { return master->manager->game() && master->manager->game()->GetActionId() > 4; },
      kRunSeconds, {&hostile.client}));

  // Nothing is pumped between reading this id and sending the calls, so it is still the master's
  // current action when they leave.
  const int32_t id = master->manager->game()->GetActionId();
  DfGame::CardList cards = DfCard::GetCards("S03");
  const std::vector<std::pair<std::string, engine::net::CallArgs>> forged = {
      {"EnqueuePassRPC", {TableCallPayload::Pass(id, 0)}},      // another client's seat
      {"EnqueuePassRPC", {TableCallPayload::Pass(id + 1, 1)}},  // and a later turn
      {"EnqueuePassRPC", {TableCallPayload::Pass(id, 9)}},      // a seat above 4
      {"EnqueueCardsRPC", {TableCallPayload::Cards(id, 2, DfGame::GetCardsType::_10SUTE, cards)}},
      {"EnqueueMeldRPC", {std::string("%%%")}},                                   // not Base64
      {"EnqueueMeldRPC", {daifugo::Base64::Encode(std::vector<uint8_t>{1, 0})}},  // cut short
      {"EnqueuePassRPC", {std::int32_t{4}}},                                      // no string
      {"SetResumeData", {std::string("AAAA")}},  // not from the master
  };
  // Each call goes to everyone else in the room, so all three clients receive the full list.
  for (const auto& [method, args] : forged) {
    hostile.client.Call(method, engine::net::CallTarget::Others, args);
  }
  ASSERT_TRUE(RunUntil(All(), [&] { return RoundsDone(room, 2); }, kRunSeconds, {&hostile.client}));
  // ExpectCleanPlay does not fit here, because it demands empty bug logs and this test expects
  // entries.
  EXPECT_EQ(plan.faults, std::vector<std::string>{});
  ExpectSameReplays(room);
  for (const LockStepClient* c : room) {
    // One entry per forged call: more would mean that ordinary calls were refused too, fewer that
    // a forged one passed unnoticed.
    EXPECT_EQ(c->server.bugLogs.size(), forged.size()) << "client " << c->index;
    for (const std::string& text : c->server.bugLogs) {
      EXPECT_NE(text.find(" ignored: "), std::string::npos) << text;
    }
    EXPECT_TRUE(c->server.errorScenes.empty());
    EXPECT_FALSE(c->InitFailed());
  }
}

// A seed whose deal gives the start player hearts 7 to Q; that player's seat id.
std::pair<int32_t, int> HeartsDeal(const DfRule& rule) {
  const DfGame::CardList hearts = DfCard::GetCards("H07,H08,H09,H10,H11,H12,D03");
  // Tries the seeds in order, so the same rule leads to the same deal on each run.
  for (int32_t seed = 1; seed < 2000000; ++seed) {
    DfGame game;
    game.init(rule, seed);
    // Steps the game until the round is set up, which is when the hands can be looked at.
    while (game.process() != DfGame::Phase::INIT_ROUND) {
    }
    for (const auto& seat : game.players) {
      bool all = true;
      for (const DfCard* card : hearts) all = all && seat->HasHand(card);
      if (all) return {seed, seat->id};
    }
  }
  // Seat -1 tells the caller that no seed fitted.
  return {0, -1};
}

TEST_F(LockStepTest, HeartsSevenToQueenWithEmptyManualAnswersCompletesEverywhere) {
  ASSERT_TRUE(relay.ok());
  DfRule rule;
  rule.playerNum = 4;
  rule._7Watashi = true;
  rule._10Sute = true;
  rule._12Bomber = true;
  rule.watashiNumManual = true;
  rule.suteNumManual = true;
  rule.kakumei = false;
  // The realistic shuffle keeps few runs of one suit in a hand.
  rule.shuffle = DfRule::EnumShuffle::Random;
  // The search uses the very rule that the plan gets below; with another one the seed could deal
  // different hands.
  const auto [seed, holder] = HeartsDeal(rule);
  ASSERT_GE(holder, 0);
  // The holder's seat belongs to the second client, so the three answers travel.
  std::vector<int> humans;
  // Collects up to three seats other than the holder's, puts the holder second and cuts the list
  // to three. For holder 2 it goes from {0, 1, 3} to {0, 2, 1, 3} to {0, 2, 1}, which leaves seat
  // 3 to the computer.
  for (int seat = 0; seat < 4 && humans.size() < 3; ++seat) {
    if (seat != holder) humans.push_back(seat);
  }
  humans.insert(humans.begin() + 1, holder);
  humans.resize(3);
  RoomPlan& plan = Plan("hearts", 4, humans);
  plan.rule = rule;
  plan.firstSeed = seed;
  plan.heartsSeat = holder;
  plan.emptySpecialAnswers = true;
  const std::vector<LockStepClient*> room = Seat(plan, 0);
  ASSERT_TRUE(RunUntil(
      All(), [&] { return RoundsDone(room, 1); }, kRunSeconds));
  ExpectCleanPlay(plan, room);
  ExpectSameReplays(room);
  // Only the deciding client adds an entry, so three means that each question was decided once. It
  // also guards the access to the first entry below.
  ASSERT_EQ(plan.heartsQuestions.size(), 3u);
  const int id = plan.heartsQuestions[0].first;
  using T = DfGame::GetCardsType;
  // All three belong to one action id, since a single meld raises them, and they come in the order
  // 7, 10, 12.
  EXPECT_EQ(plan.heartsQuestions,
            (std::vector<std::pair<int, int>>{{id, static_cast<int>(T::_7WATASHI)},
                                              {id, static_cast<int>(T::_10SUTE)},
                                              {id, static_cast<int>(T::_12BOMBER)}}));
}

// Twenty rooms of computer players, each watched by a second client, ten rounds each.
TEST_F(LockStepTest, SoakTwentyRoomsOfComputerPlayers) {
  ASSERT_TRUE(relay.ok());
  std::vector<std::vector<LockStepClient*>> rooms;
  for (size_t r = 0; r < 20; ++r) {
    // The sizes run through 2, 3, 4 and 5, five rooms of each. With no human seats, neither
    // client's id has a seat and the master decides for all.
    RoomPlan& plan = Plan("soak-" + std::to_string(r), 2 + static_cast<int>(r % 4), {});
    plan.rng.seed(static_cast<unsigned>(100 + r));
    plan.randomRulePerRound = true;
    LockStepClient& master = Add(plan, HumanId(r, 0), true);
    // With 0 rounds wanted the master stays idle after entering, so the watcher is there before
    // round 1 begins.
    master.roundsWanted = 0;
    ASSERT_TRUE(RunUntil(
        All(), [&] { return master.InRoom(); }, 5));
    LockStepClient& watcher = Add(plan, HumanId(r, 1), false);
    ASSERT_TRUE(RunUntil(
        All(), [&] { return watcher.InRoom(); }, 5));
    // Releases the master, whose next Step starts the first round. Earlier rooms play on while
    // later ones are being set up, as each wait pumps all clients.
    master.roundsWanted = watcher.roundsWanted = 10;
    rooms.push_back({&master, &watcher});
  }
  ASSERT_TRUE(RunUntil(
      All(),
      [&] {
        // One wait covers all rooms, so the 120 seconds are shared by the twenty of them.
        for (const auto& room : rooms)
          if (!RoundsDone(room, 10)) return false;
        return true;
      },
      120));
  for (size_t r = 0; r < rooms.size(); ++r) {
    SCOPED_TRACE("room " + std::to_string(r));
    ExpectCleanPlay(*plans[r], rooms[r]);
    ExpectSameReplays(rooms[r]);
    // Ten logs show that the watcher followed every round from the first.
    EXPECT_EQ(rooms[r][1]->replays.size(), 10u);
  }
}

}  // namespace
}  // namespace lockstep
