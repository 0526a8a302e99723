// The hub's lifetime, state, pause and log rules, and the connection state machine offline.
#include "HubFixture.h"
#include "engine/Application.h"

namespace daifugo::onlinetest {
namespace {

// Drives the hub and its connection state machine through the fixture, partly with offline
// connections and partly by calling callbacks such as OnDisconnected directly. A typical test
// makes a request, checks the state it leaves at once, then runs a few frames so that the end of
// the request can arrive. Errors for the player are read back from the lists server.inLobby and
// server.inGame, where the number of entries matters as much as the text. Tests that loop over
// cases reuse one hub, so each pass sets or clears what the last one left.
TEST_F(HubTest, TheHubIsMadeOnceAndADestroyOnlyDisconnectsIt) {
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(RPCManager::instance(), hub);
  EXPECT_EQ(hub->object().name(), "RPCManager");
  EXPECT_TRUE(hub->object().keptAcrossSceneLoads());
  EnterOfflineRoom();
  RPCManager::DestroyInstance();
  // The disconnect finishes in later frames, so the state is read only after them.
  runner->RunFrames(2);
  EXPECT_EQ(RPCManager::instance(), hub);
  EXPECT_EQ(msm().state(), MasterServerManager::State::Disconnect);
}

// The share sheet's way: the lobby is left and joined again a moment later, while the old
// connection is still ending. The new connection waits for the old one's end, then connects.
TEST_F(HubTest, ALobbyJoinedWhileTheLastConnectionIsEndingWaitsForItsEnd) {
  EnterOfflineRoom();
  RoomManager::LeaveLobby();
  // The rest of the test means something only while the old connection is still ending, hence an
  // assertion that stops here.
  ASSERT_EQ(hub->net().state(), engine::net::ClientState::Disconnecting);
  std::vector<MasterServerManager::ResultCode> results;
  engine::Task connecting = rooms().ConnectToLobby(
      "DEV_Standalone", [&results](MasterServerManager::ResultCode r) { results.push_back(r); });
  EXPECT_TRUE(results.empty()) << "nothing is asked of a connection still ending";
  runner->RunFrames(5);
  // Comparing the whole list also shows that the callback ran just once.
  EXPECT_EQ(results,
            std::vector<MasterServerManager::ResultCode>{MasterServerManager::ResultCode::SUCCESS});
  EXPECT_EQ(msm().state(), MasterServerManager::State::InLobby);
  EXPECT_TRUE(hub->net().IsConnected());
}

TEST_F(HubTest, TheUserIdIsParsedOnce) {
  EXPECT_EQ(RPCManager::GetUniqueId(), 1001);
  server.account.userId = "2002";
  EXPECT_EQ(RPCManager::GetUniqueId(), 1001);
  // Without the reset the cached 1001 would be returned and the malformed id below would never be
  // parsed.
  RPCManager::ResetUniqueIdCache();
  // The text starts with a valid number, so a parser that stopped at the first non-digit would
  // return 12 instead of throwing.
  server.account.userId = "12x";
  EXPECT_THROW(RPCManager::GetUniqueId(), std::invalid_argument);
}

TEST_F(HubTest, APauseLongerThanTenSecondsEndsAnOnlineGameOnly) {
  struct Case {
    const char* what;
    CurrentLobbyMode::Mode mode;
    RPCManager::State state;
    // Ticks are 100 ns long: 100000000 of them are 10 s, and 900000000 are 90 s.
    std::int64_t pausedTicks;
    bool ends;
  };
  // The limit itself is still allowed, and only the next tick ends the game. The last two cases
  // are far over the limit, so only the lobby mode or the hub state can be what spares them.
  const Case cases[] = {
      {"exactly 10 s", CurrentLobbyMode::Mode::Zenkoku, RPCManager::State::IN_GAME, 100000000,
       false},
      {"one tick more", CurrentLobbyMode::Mode::Zenkoku, RPCManager::State::IN_GAME, 100000001,
       true},
      {"practice", CurrentLobbyMode::Mode::Standalone, RPCManager::State::IN_GAME, 900000000,
       false},
      {"between rounds", CurrentLobbyMode::Mode::Zenkoku, RPCManager::State::IN_ROOM, 900000000,
       false},
  };
  EnterOfflineRoom();  // connected (offline counts as connected)
  for (const Case& c : cases) {
    server.inGame.clear();
    CurrentLobbyMode::SetMode(c.mode);
    hub->state = c.state;
    runner->app().Pause(true);
    // The clock is moved by hand between pause and resume, so no real time has to pass.
    ticks += c.pausedTicks;
    runner->app().Pause(false);
    EXPECT_EQ(server.inGame.size(), c.ends ? 1u : 0u) << c.what;
    EXPECT_EQ(hub->pauseTime, 0) << c.what;  // an old pause never ends a later game
  }
}

TEST_F(HubTest, AnErrorLogEndsOnlinePlayOnlyInARoom) {
  engine::LogError("in the lobby");
  EXPECT_TRUE(server.inGame.empty());
  hub->state = RPCManager::State::IN_ROOM;
  // The state is already IN_ROOM, so it is the text that exempts this error: a microphone that
  // fails to start does not end play.
  engine::LogError("Starting Microphone failed. no device");
  EXPECT_TRUE(server.inGame.empty());
  engine::LogWarning("only a warning");
  EXPECT_TRUE(server.inGame.empty());
  engine::LogError("in the room");
  ASSERT_EQ(server.inGame.size(), 1u);
  EXPECT_EQ(server.inGame[0], "");
}

TEST_F(HubTest, LoadErrorInTheLobbyNeedsAMessage) {
  hub->LoadError("");
  EXPECT_TRUE(server.inLobby.empty());
  hub->LoadError("理由");
  EXPECT_EQ(server.inLobby, (std::vector<std::string>{"理由"}));
}

TEST_F(HubTest, OfflineTheLobbyCountsAsJoinedBeforeConnectReturns) {
  RPCManager::SetOfflineMode(true);
  std::vector<MasterServerManager::ResultCode> results;
  // No frame runs between this call and the checks, so both the callback and the state change
  // happen inside the call.
  msm().ConnectLobby("DEV_Standalone", [&results](auto r) { results.push_back(r); });
  EXPECT_EQ(results, (std::vector{MasterServerManager::ResultCode::SUCCESS}));
  EXPECT_EQ(msm().state(), MasterServerManager::State::InLobby);
  // Being in the lobby does not yet mean having a room list; it has no value here, which differs
  // from an empty list.
  EXPECT_FALSE(msm().GetRoomList().has_value());
}

TEST_F(HubTest, RequestsOutsideTheLobbyThrowAndALeaveOutsideARoomNeverCallsBack) {
  EnterOfflineRoom();
  try {
    msm().JoinRoom("x", nullptr);
    // Reached only if JoinRoom returned normally.
    FAIL();
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "state=InRoom");
  }
  msm().Disconnect();
  runner->RunFrames(2);
  bool called = false;
  // The request is dropped without an exception and without a callback, so a caller must not wait
  // for an answer when it is outside a room.
  msm().LeaveRoom([&called](auto) { called = true; });
  runner->RunFrames(2);
  EXPECT_FALSE(called);
  EXPECT_EQ(msm().state(), MasterServerManager::State::Disconnect);
}

TEST_F(HubTest, LeavingARoomInAGameReportsTheLostConnectionOnce) {
  EnterOfflineRoom();
  // The state is set by hand; leaving while it is IN_GAME is reported to the player like a lost
  // connection.
  hub->state = RPCManager::State::IN_GAME;
  msm().LeaveRoom(nullptr);
  runner->RunFrames(3);
  EXPECT_EQ(server.inGame, std::vector<std::string>{std::string(RPCManager::kDisconnectedMessage)});
}

TEST_F(HubTest, OfflineTheWholeRoundTripReportsOnceEach) {
  RPCManager::SetOfflineMode(true);
  runner->RunFrames(1);
  using R = MasterServerManager::ResultCode;
  using S = MasterServerManager::State;
  std::vector<R> results;
  auto record = [&results](R r) { results.push_back(r); };
  msm().ConnectLobby("DEV_Standalone", record);
  msm().CreateRoom("", {}, record);
  // The request states can be seen only before the frames run; afterwards the final state has
  // replaced them.
  EXPECT_EQ(msm().state(), S::RequestConnectRoom);
  runner->RunFrames(2);
  EXPECT_EQ(msm().state(), S::InRoom);
  msm().LeaveRoom(record);
  EXPECT_EQ(msm().state(), S::RequestLeaveRoom);
  runner->RunFrames(2);
  EXPECT_EQ(msm().state(), S::InLobby);
  std::vector<R> disconnects;
  // A disconnect takes no callback of its own and reports through this event, so it needs a
  // separate list.
  msm().onDisconnect.Add([&disconnects](R r) { disconnects.push_back(r); });
  msm().Disconnect();
  EXPECT_EQ(msm().state(), S::RequestDisconnect);
  runner->RunFrames(2);
  EXPECT_EQ(msm().state(), S::Disconnect);
  // One entry each for connecting, creating and leaving, in that order; the disconnect adds none
  // here.
  EXPECT_EQ(results, (std::vector<R>{R::SUCCESS, R::SUCCESS, R::SUCCESS}));
  EXPECT_EQ(disconnects, (std::vector<R>{R::SUCCESS}));
}

// Leaving the app's offline room by disconnecting (the way back to the title after a
// practice match) is the disconnect asked for, not a lost connection.
TEST_F(HubTest, OfflineADisconnectFromTheRoomIsTheRequestedOne) {
  EnterOfflineRoom();
  using R = MasterServerManager::ResultCode;
  std::vector<R> disconnects;
  msm().onDisconnect.Add([&disconnects](R r) { disconnects.push_back(r); });
  msm().Disconnect();
  runner->RunFrames(3);
  EXPECT_EQ(msm().state(), MasterServerManager::State::Disconnect);
  // A lost connection would show up as ERROR_OTHER, or as a second entry beside this one.
  EXPECT_EQ(disconnects, (std::vector<R>{R::SUCCESS}));
}

TEST_F(HubTest, ARoomListUpdateMergesByName) {
  auto entry = [](std::string name, int count, bool removed) {
    engine::net::RoomListEntry e;
    e.name = std::move(name);
    e.playerCount = count;
    e.removed = removed;
    return e;
  };
  const std::vector<engine::net::RoomListEntry> first = {entry("a", 1, false),
                                                         entry("b", 2, false)};
  msm().OnRoomListUpdate(first);
  // An update holds changes, not the full list: "a" goes from 1 to 3 players, "b" is taken out,
  // and "zz", removed without ever having been listed, must not be added. One room remains.
  const std::vector<engine::net::RoomListEntry> second = {entry("a", 3, false), entry("b", 0, true),
                                                          entry("zz", 0, true)};
  // Cleared so that the check at the end sees the second update raise it, not the first.
  msm().roomListUpdateFlag = false;
  msm().OnRoomListUpdate(second);
  ASSERT_TRUE(msm().GetRoomList());
  EXPECT_EQ(msm().GetRoomList()->size(), 1u);
  EXPECT_EQ(msm().GetRoomList()->at("a").playerCount, 3);
  EXPECT_TRUE(msm().roomListUpdateFlag);
}

TEST_F(HubTest, APendingRequestCompletesWhenTheConnectionDrops) {
  using R = MasterServerManager::ResultCode;
  struct Case {
    engine::net::DisconnectCause cause;
    R result;
  };
  for (const Case& c :
       {Case{engine::net::DisconnectCause::Timeout, R::ERROR_OTHER},
        Case{engine::net::DisconnectCause::MaxUsersReached, R::ERROR_MAX_CCU_REACHED}}) {
    hub->net().Disconnect();  // a fresh client for each case
    runner->RunFrames(2);
    std::vector<R> results;
    std::vector<R> disconnects;
    auto handle = msm().onDisconnect.Add([&disconnects](R r) { disconnects.push_back(r); });
    msm().ConnectLobby("DEV_Zenkoku", [&results](R r) { results.push_back(r); });
    // Called directly while the connect request is still pending, so the test picks the cause
    // itself.
    msm().OnDisconnected(c.cause);
    EXPECT_EQ(results, (std::vector<R>{c.result}));
    // The listeners hear ERROR_OTHER in both cases; only the pending request learns the more exact
    // result, such as ERROR_MAX_CCU_REACHED for MaxUsersReached.
    EXPECT_EQ(disconnects, (std::vector<R>{R::ERROR_OTHER}));
    EXPECT_EQ(msm().disconnectCause(), c.cause);
    // The listener refers to a list that dies with this pass, and the next pass begins with a
    // disconnect, which would call it again.
    msm().onDisconnect.Remove(handle);
  }
}

TEST_F(HubTest, ALostConnectionInARoomShowsTheErrorAndARequestedOneShowsNothing) {
  hub->state = RPCManager::State::IN_GAME;
  // SUCCESS marks a disconnect that was asked for, so nothing is shown even in a game, though the
  // state still falls back to IDLE.
  hub->OnDisconnect(MasterServerManager::ResultCode::SUCCESS);
  EXPECT_TRUE(server.inGame.empty());
  EXPECT_EQ(hub->state, RPCManager::State::IDLE);
  // The call above left the hub IDLE, so the room state has to be set again.
  hub->state = RPCManager::State::IN_ROOM;
  hub->OnDisconnect(MasterServerManager::ResultCode::ERROR_OTHER);
  EXPECT_EQ(server.inGame, (std::vector<std::string>{"通信が切断されました。"}));
  EXPECT_EQ(hub->state, RPCManager::State::IDLE);
}

}  // namespace
}  // namespace daifugo::onlinetest
