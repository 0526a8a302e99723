// The match synchronisation of one client against a stand-in room: the receivers' seat and
// sender checks, the inbox bindings, the sending side and the round set-up.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TableFakes.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "rules/Base64.h"
#include "rules/DfAISelfPlay.h"
#include "table/GameManager.h"
#include "table/TableCallPayload.h"

namespace {

using daifugo::DfCard;
using daifugo::DfGame;
using daifugo::DfMeld;
using daifugo::table::GameManager;
using daifugo::table::TableCallPayload;
using tabletest::FakeRoom;
using tabletest::FakeServer;
using tabletest::kNpcId;
using Sender = GameManager::CallSender;
using Type = DfGame::GetCardsType;

constexpr int32_t kMasterActor = 1;

// Three of the five seats are filled, which leaves seats 3 and 4 as valid ids with nobody on them.
// The manager holds plain pointers to room and server, so both fakes have to stay alive as long as
// the manager may use them.
class GameManagerTest : public ::testing::Test {
 protected:
  GameManagerTest() {
    // The echo switch is global to the process, so the destructor turns it back on for whatever
    // test runs next.
    engine::Logger::SetEcho(false);
    // Seat 0 is the local user (the master), seat 1 another player, seat 2 a computer.
    room.Add(100, 0);
    room.Add(200, 1);
    room.Add(kNpcId, 2);
    room.masterActor = kMasterActor;
    manager = engine::Object::Create("RPCManager")->AddComponent<GameManager>();
    // The services have to be in place and the roster filled before CreatePlayers, because it
    // binds the seats from the room's current members.
    manager->UseServices(&room, &server);
    manager->CreatePlayers();
  }
  ~GameManagerTest() override {
    // Members are destroyed in reverse order, which would take server and room away before app.
    // Resetting app first keeps the fakes alive while the application shuts down.
    app.reset();
    engine::Logger::SetEcho(true);
  }

  DfMeld Single(const DfCard* card) {
    DfMeld meld;
    meld.addCard(card);
    return meld;
  }

  // Declared first so that the application already exists when the constructor body creates the
  // manager's object.
  std::unique_ptr<engine::Application> app = std::make_unique<engine::Application>();
  FakeRoom room;
  FakeServer server;
  GameManager* manager = nullptr;
};

// A sender is an actor number and an optional user id. 200 is the user on seat 1, while 300
// belongs to no member of the room.
const Sender kSeat1Client{2, 200};
const Sender kMaster{kMasterActor, 100};
const Sender kStranger{3, 300};

TEST_F(GameManagerTest, CreatePlayersBindsSeatedMembersInRosterOrder) {
  ASSERT_EQ(manager->gamePlayers().size(), 3u);
  // gamePlayers holds bound seats only, so index and seat id agree here just because seats 0 to 2
  // are filled without a gap.
  EXPECT_EQ(manager->gamePlayers()[2]->seatId(), 2);
  EXPECT_TRUE(manager->GetGamePlayerDfId(2).isNpc());
  EXPECT_TRUE(manager->GetGamePlayerDfId(1).isOnline());
  EXPECT_EQ(manager->playerUser(), &manager->GetGamePlayerDfId(0));
  // Seat ids run from 0 to 4. An empty seat such as 3 can still be looked up, but 5 is out of
  // range and throws.
  EXPECT_THROW(manager->GetGamePlayerDfId(5), std::out_of_range);

  // Seat 1 leaves the table: its inbox is cleared, the others keep their entries.
  manager->GetGamePlayerDfId(0).EnqueueActionPass(3);
  // Both seats get a waiting pass, so the second CreatePlayers can be seen to clear seat 1 and
  // leave seat 0 alone.
  manager->GetGamePlayerDfId(1).EnqueueActionPass(4);
  room.Remove(200);
  manager->CreatePlayers();
  EXPECT_FALSE(manager->GetGamePlayerDfId(1).isBound());
  EXPECT_TRUE(manager->GetGamePlayerDfId(1).isActionEmpty());
  EXPECT_FALSE(manager->GetGamePlayerDfId(0).isActionEmpty());
}

TEST_F(GameManagerTest, ActionCallsAreCheckedBySeatAndSender) {
  // One call per row, judged afresh. An online seat takes decisions from its own user only,
  // whereas a dropped or computer seat takes them from the master only.
  struct Case {
    const char* name;
    int seat;
    bool seat1Online;
    Sender sender;
    bool accepted;
  };
  const Case cases[] = {
      {"own client", 1, true, kSeat1Client, true},
      {"another client for an online seat", 1, true, kStranger, false},
      {"the master for an online seat", 1, true, kMaster, false},
      {"the master for a dropped seat", 1, false, kMaster, true},
      {"the dropped member himself", 1, false, kSeat1Client, false},
      {"the master for a computer seat", 2, true, kMaster, true},
      {"another client for a computer seat", 2, true, kSeat1Client, false},
      {"a seat nobody holds", 3, true, kMaster, false},
      {"a seat above 4", 7, true, kMaster, false},
      {"a sender with no member", 1, true, Sender{2, std::nullopt}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The flag changes after the seats were bound, so the receiver has to read the member's state
    // at the time of the call. The row for a dropped seat would fail if CreatePlayers had stored
    // the state.
    room.Find(200)->SetOnline(c.seat1Online);
    server.bugLogs.clear();
    manager->EnqueuePassRPC(TableCallPayload::Pass(5, c.seat), c.sender);
    // The range test comes first because looking up seat 7 would throw. For that row queued is
    // simply false, and the single report shows the refusal.
    const bool queued = c.seat < 5 && !manager->GetGamePlayerDfId(c.seat).isActionEmpty();
    EXPECT_EQ(queued, c.accepted);
    // A refused call is reported, never logged as an error.
    EXPECT_EQ(server.bugLogs.size(), c.accepted ? 0u : 1u);
    EXPECT_TRUE(server.errorScenes.empty());
    // Every row uses action id 5, so a pass left over from an accepted row would make the next
    // refused row look queued. CreatePlayers then binds the seats from the roster again.
    if (c.seat < 5) manager->GetGamePlayerDfId(c.seat).Clear();
    manager->CreatePlayers();
  }
}

TEST_F(GameManagerTest, EachActionCallQueuesItsDecision) {
  manager->EnqueueMeldRPC(TableCallPayload::Meld(7, 1, Single(DfCard::H05), false), kSeat1Client);
  manager->EnqueueCardsRPC(TableCallPayload::Cards(8, 1, Type::_10SUTE, DfCard::GetCards("S10")),
                           kSeat1Client);
  // An empty card list is a legal answer. It shares action id 8 with seat 1's answer without a
  // clash, since each seat has its own inbox.
  manager->EnqueueCardsRPC(TableCallPayload::Cards(8, 2, Type::_12BOMBER, {}), kMaster);
  auto& seat1 = manager->GetGamePlayerDfId(1);
  DfMeld meld;
  // Starts as true so that the false expected below proves DequeueAction wrote the flag from the
  // payload.
  bool doKakumei = true;
  ASSERT_EQ(seat1.DequeueAction(7, meld, doKakumei), DfGame::Action::MELD);
  EXPECT_EQ(meld.ToString(), "DfMeld: SINGLE: H05,");
  EXPECT_FALSE(doKakumei);
  // A card answer is looked up by action id and question type together, so both must match what
  // was sent.
  EXPECT_EQ(seat1.DequeueCards(8, Type::_10SUTE), DfCard::GetCards("S10"));
  EXPECT_EQ(manager->GetGamePlayerDfId(2).DequeueCards(8, Type::_12BOMBER), DfGame::CardList{});
  EXPECT_TRUE(server.bugLogs.empty());
}

TEST_F(GameManagerTest, TheMastersDecisionForADroppedSeatReplacesWhatItsFormerHolderQueued) {
  // Seat 1 queued a meld and a card answer, then left; the master decides the seat instead.
  manager->EnqueueMeldRPC(TableCallPayload::Meld(7, 1, Single(DfCard::H05), false), kSeat1Client);
  manager->EnqueueCardsRPC(TableCallPayload::Cards(8, 1, Type::_10SUTE, DfCard::GetCards("S10")),
                           kSeat1Client);
  manager->EnqueuePassRPC(TableCallPayload::Pass(9, 1), kSeat1Client);
  // This has to come before the master's calls: while seat 1 is online, the master is refused for
  // it.
  room.Find(200)->SetOnline(false);
  manager->EnqueuePassRPC(TableCallPayload::Pass(7, 1), kMaster);
  manager->EnqueueCardsRPC(TableCallPayload::Cards(8, 1, Type::_10SUTE, DfCard::GetCards("H07")),
                           kMaster);
  // Answers of one action id to questions of other types are the master's own and stay.
  manager->EnqueueCardsRPC(TableCallPayload::Cards(8, 1, Type::_12BOMBER, {}), kMaster);
  auto& seat1 = manager->GetGamePlayerDfId(1);
  DfMeld meld;
  bool doKakumei = false;
  // Action 7 was first queued as a meld with H05. Getting PASS back shows that the master's call
  // replaced the entry instead of being dropped as a repeat.
  EXPECT_EQ(seat1.DequeueAction(7, meld, doKakumei), DfGame::Action::PASS);
  EXPECT_EQ(seat1.DequeueCards(8, Type::_10SUTE), DfCard::GetCards("H07"));
  EXPECT_EQ(seat1.DequeueCards(8, Type::_12BOMBER), DfGame::CardList{});
  // A decision the master has not replaced stays: the member may have made it before leaving.
  EXPECT_EQ(seat1.DequeueAction(9, meld, doKakumei), DfGame::Action::PASS);
  // Replacing a former holder's decision is normal play and leaves no report, unlike a second
  // decision from the same sender.
  EXPECT_TRUE(server.bugLogs.empty());
}

TEST_F(GameManagerTest, UndecodableCallsAreReportedAndDropped) {
  const std::string cases[] = {
      "@@@@",                                                              // not Base64
      daifugo::Base64::Encode(std::vector<uint8_t>{5, 0}),                 // cut in the action id
      daifugo::Base64::Encode(std::vector<uint8_t>{5, 0, 0, 0, 1, 0, 1}),  // meld cut short
  };
  for (const std::string& payload : cases) {
    // Cleared for each payload, so that entry 0 below belongs to the payload under test.
    server.bugLogs.clear();
    manager->EnqueueMeldRPC(payload, kSeat1Client);
    EXPECT_EQ(server.bugLogs.size(), 1u) << payload;
    EXPECT_NE(server.bugLogs[0].find("EnqueueMeldRPC ignored: undecodable"), std::string::npos);
  }
  // None of the payloads may leave a partly decoded decision behind, even where the cut comes
  // after the action id.
  EXPECT_TRUE(manager->GetGamePlayerDfId(1).isActionEmpty());
  EXPECT_TRUE(server.errorScenes.empty());
  // A call with anything but one string is no table payload either.
  engine::net::NetCall call;
  call.method = "EnqueuePassRPC";
  call.args = {std::int32_t{5}};
  // True means that the method name is one the manager handles, not that the payload was accepted.
  // The unknown name below gives false, which leaves the call to others.
  EXPECT_TRUE(manager->OnCall(call));
  call.method = "SomethingElse";
  EXPECT_FALSE(manager->OnCall(call));
}

TEST_F(GameManagerTest, ARepeatedDecisionIsReportedWithTheTableState) {
  // The first pass is queued silently. Only the second one, with the same action id on the same
  // seat, produces a report.
  manager->EnqueuePassRPC(TableCallPayload::Pass(5, 1), kSeat1Client);
  manager->EnqueuePassRPC(TableCallPayload::Pass(5, 1), kSeat1Client);
  ASSERT_EQ(server.bugLogs.size(), 1u);
  EXPECT_EQ(server.bugLogs[0],
            "Exists Action actionId=5,action=PASS,meld=null,doKakumei=False gameCtl=null");
  // The report function receives the text without the table part and returns the whole line, so
  // its output takes the place of the default "gameCtl=null" ending.
  manager->SetTableReport([](const std::string& text) { return text + " {\"table\":1}"; });
  manager->EnqueuePassRPC(TableCallPayload::Pass(5, 1), kSeat1Client);
  EXPECT_EQ(server.bugLogs[1],
            "Exists Action actionId=5,action=PASS,meld=null,doKakumei=False {\"table\":1}");
}

TEST_F(GameManagerTest, SetResumeDataIsTakenOnlyFromTheMaster) {
  const std::string resume = manager->CreateResumeStr();
  manager->SetResumeDataRPC(resume, kSeat1Client);
  EXPECT_FALSE(manager->resumeData().has_value());
  EXPECT_EQ(server.bugLogs.size(), 1u);
  manager->SetResumeDataRPC(resume, kMaster);
  EXPECT_TRUE(manager->resumeData().has_value());
  // An unreadable string from the master ends online play: the round cannot be rebuilt.
  manager->SetResumeDataRPC("AAAA", kMaster);
  // Exactly one error scene is opened. Refused or undecodable action calls never go that far and
  // end with a report.
  EXPECT_EQ(server.errorScenes, (std::vector<std::string>{""}));
}

TEST_F(GameManagerTest, SendersWriteTheInboxSeatAndNothingWhenNotConnected) {
  // The player argument names the seat whose decision is sent, not the sender. A pass for seat 2
  // must therefore carry 2 in its payload, as the comparison below checks.
  manager->SendActionPass(4, manager->GetGamePlayerDfId(2));
  manager->SendGetCards(4, Type::SWAP, DfCard::GetCards("S03"), manager->GetGamePlayerDfId(1));
  ASSERT_EQ(room.sent.size(), 2u);
  EXPECT_EQ(room.sent[0].first, "EnqueuePassRPC");
  EXPECT_EQ(std::get<std::string>(room.sent[0].second.at(0)), TableCallPayload::Pass(4, 2));
  EXPECT_EQ(room.sent[1].first, "EnqueueCardsRPC");
  // From here on nothing may reach the room, so the count stays at the two calls made while
  // connected.
  room.connected = false;
  manager->SendActionMeld(5, Single(DfCard::S03), true, manager->GetGamePlayerDfId(0));
  manager->ResumeGame();
  EXPECT_EQ(room.sent.size(), 2u);
}

// A newcomer's view of a running round: a seated member's decision may reach it before the
// master's roster and resume string do. Such calls wait for the resume and are judged then.
TEST_F(GameManagerTest, ActionCallsBeforeTheRoundWaitForTheResumeAndAreJudgedThen) {
  const std::string resume = manager->CreateResumeStr();
  auto* newcomer = engine::Object::Create("Newcomer")->AddComponent<GameManager>();
  FakeRoom newRoom;
  // The newcomer is none of the seated users, so no seat in this room is its own.
  newRoom.ownId = 400;
  newRoom.master = false;
  newRoom.masterActor = kMasterActor;
  newcomer->UseServices(&newRoom, &server);
  const engine::net::MemberInfo seat1{2, "200", {}};
  const engine::net::MemberInfo stranger{3, "300", {}};
  // The call stores the address of the member passed in by reference. The two members are
  // therefore named locals that live until the test ends, not temporaries.
  auto call = [](const engine::net::MemberInfo& from, int32_t actionId) {
    engine::net::NetCall c;
    c.senderActor = from.actor;
    c.sender = &from;
    c.method = GameManager::kEnqueuePass;
    c.args = {TableCallPayload::Pass(actionId, 1)};
    return c;
  };
  EXPECT_TRUE(newcomer->OnCall(call(seat1, 5)));
  EXPECT_TRUE(newcomer->OnCall(call(stranger, 6)));
  // The streamed text is evaluated only when the check fails, and then the list has an entry, so
  // front() is never called on an empty list.
  EXPECT_TRUE(server.bugLogs.empty()) << server.bugLogs.front();
  // OnCall returned true for both calls although neither was queued yet: a held call counts as
  // handled.
  EXPECT_TRUE(newcomer->GetGamePlayerDfId(1).isActionEmpty());

  // The master's roster, then its resume string: the owner's call is queued, the stranger's
  // refused.
  newRoom.Add(100, 0);
  newRoom.Add(200, 1);
  newRoom.Add(kNpcId, 2);
  // The roster must be complete first, since the held calls are judged against it as the string
  // arrives. CreatePlayers is not called here, so taking the resume string has to bind the seats
  // as well.
  newcomer->SetResumeDataRPC(resume, kMaster);
  DfMeld meld;
  bool doKakumei = false;
  EXPECT_EQ(newcomer->GetGamePlayerDfId(1).DequeueAction(5, meld, doKakumei), DfGame::Action::PASS);
  // Pass 5 was taken out just above, so an empty inbox now shows that the stranger's pass 6 was
  // never queued.
  EXPECT_TRUE(newcomer->GetGamePlayerDfId(1).isActionEmpty());
  ASSERT_EQ(server.bugLogs.size(), 1u);
  EXPECT_NE(server.bugLogs[0].find("seat 1 belongs to 200"), std::string::npos);

  // Once the resume is known, calls go straight in.
  EXPECT_TRUE(newcomer->OnCall(call(seat1, 7)));
  EXPECT_FALSE(newcomer->GetGamePlayerDfId(1).isActionEmpty());
}

TEST_F(GameManagerTest, OnlyTheLatestCallsBeforeTheRoundAreHeld) {
  auto* newcomer = engine::Object::Create("Newcomer")->AddComponent<GameManager>();
  FakeRoom newRoom;
  newRoom.master = false;
  newRoom.masterActor = kMasterActor;
  newcomer->UseServices(&newRoom, &server);
  const engine::net::MemberInfo seat1{2, "200", {}};
  // With neither roster nor resume string, all of these calls have to wait. Ids 1 to 65 overrun
  // the hold and must give exactly one report.
  for (int32_t actionId = 1; actionId <= 65; ++actionId) {
    engine::net::NetCall c;
    c.senderActor = seat1.actor;
    c.sender = &seat1;
    c.method = GameManager::kEnqueuePass;
    c.args = {TableCallPayload::Pass(actionId, 1)};
    newcomer->OnCall(c);
  }
  ASSERT_EQ(server.bugLogs.size(), 1u);
  EXPECT_NE(server.bugLogs[0].find("too many calls before the round"), std::string::npos);
  // Leaving the room forgets what was held.
  newcomer->FinishGame();
  // The owner of seat 1 joins before the resume string comes, so any call still held would now be
  // accepted and queued. The empty inbox therefore proves that FinishGame dropped them.
  newRoom.Add(200, 1);
  newcomer->SetResumeDataRPC(manager->CreateResumeStr(), kMaster);
  EXPECT_TRUE(newcomer->GetGamePlayerDfId(1).isActionEmpty());
}

// Answers every question at once with the seat's computer player.
class QuickListener : public daifugo::DfAISelfPlay {
 public:
  QuickListener() : DfAISelfPlay(3) {}
};

TEST_F(GameManagerTest, TheMasterStartsTheRoundAndAnotherClientRebuildsIt) {
  // Matches the three members the fixture has seated.
  room.rule.playerNum = 3;
  QuickListener master;
  engine::Task init = manager->InitGame(&master);
  // No frame has run yet: with messages flowing, the master waits for nobody and InitGame finishes
  // within the call.
  ASSERT_TRUE(init.isDone());
  ASSERT_NE(manager->game(), nullptr);
  EXPECT_FALSE(manager->isResume());
  ASSERT_EQ(room.sent.size(), 1u);
  EXPECT_EQ(room.sent[0].first, "SetResumeData");
  const std::string resume = std::get<std::string>(room.sent[0].second.at(0));

  // Another client waits for the bytes, then rebuilds the same round.
  auto* other = engine::Object::Create("Other")->AddComponent<GameManager>();
  FakeRoom otherRoom;
  otherRoom.master = false;
  otherRoom.masterActor = kMasterActor;
  otherRoom.Add(100, 0);
  otherRoom.Add(200, 1);
  otherRoom.Add(kNpcId, 2);
  other->UseServices(&otherRoom, &server);
  QuickListener listener;
  // The listener is passed by pointer and declared before the task, so it is destroyed after it.
  engine::Task wait = other->InitGame(&listener);
  app->RunFrames(3);
  // Passing frames alone must not end the wait; only the master's string does.
  EXPECT_FALSE(wait.isDone());
  other->SetResumeDataRPC(resume, kMaster);
  app->RunFrames(2);
  ASSERT_TRUE(wait.isDone());
  EXPECT_FALSE(wait.failed());
  ASSERT_NE(other->game(), nullptr);
  // Building the round from the master's first string is an ordinary start for this client, not a
  // resume.
  EXPECT_FALSE(other->isResume());
  // Comparing the full resume data checks the whole state of both rounds at once, not just a few
  // fields.
  EXPECT_EQ(other->game()->CreateResumeData(), manager->game()->CreateResumeData());
  EXPECT_EQ(other->gamePlayers().size(), 3u);
}

TEST_F(GameManagerTest, AClientThatBecomesMasterWhileWaitingStartsTheRoundItself) {
  room.rule.playerNum = 3;
  room.master = false;
  QuickListener listener;
  engine::Task init = manager->InitGame(&listener);
  app->RunFrames(2);
  EXPECT_FALSE(init.isDone());
  // The role changes in the middle of the wait, so the waiting task has to look at it again while
  // frames run instead of deciding once at the start.
  room.master = true;
  app->RunFrames(2);
  ASSERT_TRUE(init.isDone());
  ASSERT_NE(manager->game(), nullptr);
  // The one call sent is the new master's own start of the round; nothing was sent while it was
  // still waiting.
  EXPECT_EQ(room.sent.size(), 1u);
}

TEST_F(GameManagerTest, InitGameWaitsWhileIncomingMessagesArePaused) {
  room.rule.playerNum = 3;
  // This client is the master and would otherwise finish at once, so the pause is the only thing
  // that can hold the task back.
  room.paused = true;
  QuickListener listener;
  engine::Task init = manager->InitGame(&listener);
  app->RunFrames(3);
  EXPECT_FALSE(init.isDone());
  room.paused = false;
  app->RunFrames(2);
  EXPECT_TRUE(init.isDone());
}

TEST_F(GameManagerTest, FinishGameLeavesNoMatchState) {
  room.rule.playerNum = 3;
  QuickListener listener;
  // The task can be ignored because the master's InitGame completes inside the call, so the game
  // exists from here on.
  manager->InitGame(&listener);
  manager->GetGamePlayerDfId(1).EnqueueActionPass(9);
  // Gives each later check something to find: a game, bound seats, a queued pass and resume data
  // are all present before FinishGame.
  manager->SetResumeData(manager->CreateResumeStr());
  manager->FinishGame();
  EXPECT_EQ(manager->game(), nullptr);
  EXPECT_TRUE(manager->gamePlayers().empty());
  EXPECT_FALSE(manager->resumeData().has_value());
  // Walks all seats through GetGamePlayerDfId, because gamePlayers is empty by now while the seats
  // themselves remain and can still be looked up.
  for (int seat = 0; seat < GameManager::kSeats; ++seat) {
    EXPECT_FALSE(manager->GetGamePlayerDfId(seat).isBound());
    EXPECT_TRUE(manager->GetGamePlayerDfId(seat).isActionEmpty());
  }
}

}  // namespace
