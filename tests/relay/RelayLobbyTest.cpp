// Lobby, room list and room membership against the real relay process.
#include <gtest/gtest.h>

#include <algorithm>

#include "RelayHarness.h"

namespace relaytest {
namespace {

using namespace engine::net;

// Each test gets a relay process of its own, because gtest builds a fresh fixture per test, and
// real clients then talk to it. A test connects its clients to a lobby, makes a request, and pumps
// until the expected event text or list entry turns up. Events pile up in order until Clear(), so
// a wait for a text that was already recorded passes at once; tests clear first where a text can
// repeat. The last suite starts its relay by hand because it needs a lobby cap on the command
// line.
class RelayLobbyTest : public ::testing::Test {
 protected:
  // Starts with the fixture, before SetUp, and outlives the clients, which are locals of the test
  // bodies.
  RelayProcess relay;

  // A fatal failure here makes gtest skip the test body, so no client runs against a relay that is
  // not listening.
  void SetUp() override { ASSERT_TRUE(relay.ok()) << relay.Log(); }

  // Lists every given property in the lobby. A test that wants an unlisted one adds it to the
  // returned options afterwards.
  static RoomOptions Options(std::int32_t maxPlayers, PropertyTable props) {
    RoomOptions options;
    options.maxPlayers = maxPlayers;
    // The keys are copied before the table is moved from on the next line.
    for (const auto& [key, value] : props) options.lobbyKeys.push_back(key);
    options.properties = std::move(props);
    return options;
  }

  static bool Joined(RecordingClient& c) { return c.Has("joined"); }

  // The pointer goes into lastList and is good only until that vector changes, so callers look the
  // name up again on each check. Null when the last list lacks the name.
  const RoomListEntry* Listed(const RecordingClient& c, const std::string& name) {
    for (const auto& e : c.lastList) {
      if (e.name == name) return &e;
    }
    return nullptr;
  }
};

TEST_F(RelayLobbyTest, EmptyLobbyGetsAnEmptyFirstList) {
  RecordingClient a(relay.port(), "101");
  ASSERT_TRUE(ConnectToLobby(a, "APP_Zenkoku"));
  // Comparing the whole vector also proves that nothing else was notified and that the list came
  // last.
  EXPECT_EQ(a.events, (std::vector<std::string>{"master", "lobby", "list:0"}));
  EXPECT_TRUE(a.client.InLobby());
  EXPECT_EQ(a.client.lobbyName(), "APP_Zenkoku");
}

TEST_F(RelayLobbyTest, RoomListDeltasShowMemberCountsAndPropertyChanges) {
  RecordingClient watcher(relay.port(), "1");
  RecordingClient host(relay.port(), "2");
  RecordingClient guest(relay.port(), "3");
  ASSERT_TRUE(ConnectToLobby(watcher, "L"));
  ASSERT_TRUE(ConnectToLobby(host, "L"));
  ASSERT_TRUE(ConnectToLobby(guest, "L"));
  // Each client is its own ENet host, so one left out of the pumped set neither sends nor receives
  // meanwhile.
  const std::vector<RecordingClient*> all{&watcher, &host, &guest};

  RoomOptions options = Options(4, {{"0", std::string("rule")}, {"5", 0}});
  options.properties["hidden"] = true;  // not lobby-listed
  ASSERT_TRUE(host.client.CreateRoom("r1", options));
  // The host's join and the watcher's list travel on different connections, so neither implies the
  // other.
  ASSERT_TRUE(PumpUntil(all, [&] { return Joined(host) && Listed(watcher, "r1"); }));
  EXPECT_TRUE(host.Has("created"));
  EXPECT_EQ(Listed(watcher, "r1")->playerCount, 1);
  EXPECT_EQ(Listed(watcher, "r1")->maxPlayers, 4);
  EXPECT_EQ(Listed(watcher, "r1")->properties.size(), 2u);  // only the listed keys

  ASSERT_TRUE(guest.client.JoinRoom("r1"));
  ASSERT_TRUE(PumpUntil(all, [&] {
    const auto* e = Listed(watcher, "r1");
    return e && e->playerCount == 2;
  }));

  // Drops the old entry, so that a hit below can only come from a newer list.
  watcher.lastList.clear();
  ASSERT_TRUE(host.client.SetRoomProperties({{"5", 1}}));
  ASSERT_TRUE(PumpUntil(all, [&] {
    const auto* e = Listed(watcher, "r1");
    return e && e->properties.at("5") == PropertyValue(1);
  }));
  // Nobody in a room is sent room lists.
  EXPECT_TRUE(std::none_of(guest.events.begin(), guest.events.end(), [](const std::string& e) {
    return e.rfind("list:", 0) == 0 && e != "list:0" && e != "list:1";
  }));

  // The room goes with its last member.
  watcher.lastList.clear();
  ASSERT_TRUE(guest.client.LeaveRoom());
  ASSERT_TRUE(host.client.LeaveRoom());
  ASSERT_TRUE(PumpUntil(all, [&] {
    const auto* e = Listed(watcher, "r1");
    // A vanished room is announced by an entry with `removed` set, so waiting for the name to be
    // absent would pass at once on the cleared list.
    return e && e->removed;
  }));
}

TEST_F(RelayLobbyTest, LeavingReturnsToMasterAndTheLobbyIsJoinedAgain) {
  RecordingClient a(relay.port(), "7");
  ASSERT_TRUE(ConnectToLobby(a, "L"));
  ASSERT_TRUE(a.client.CreateRoom("", Options(0, {})));
  ASSERT_TRUE(PumpUntil({&a}, [&] { return Joined(a); }));
  EXPECT_EQ(a.client.room()->info.name.size(), 16u);  // chosen by the relay
  EXPECT_TRUE(a.client.IsMasterClient());
  // "master" was already recorded on connecting; without this the wait below would end before the
  // relay had answered.
  a.Clear();
  ASSERT_TRUE(a.client.LeaveRoom());
  ASSERT_TRUE(PumpUntil({&a}, [&] { return a.Has("master"); }));
  EXPECT_EQ(a.events, (std::vector<std::string>{"leftRoom", "master"}));
  EXPECT_FALSE(a.client.InRoom());
  // Leaving ends on the master, outside any lobby, so room lists start again only after this call.
  ASSERT_TRUE(a.client.JoinLobby("L"));
  ASSERT_TRUE(PumpUntil({&a}, [&] { return a.Has("list:0"); }));
}

TEST_F(RelayLobbyTest, RandomJoinMatchesTypedFiltersLimitAndPrefersTheOldest) {
  RecordingClient first(relay.port(), "1");
  RecordingClient second(relay.port(), "2");
  RecordingClient other(relay.port(), "3");
  RecordingClient seeker(relay.port(), "4");
  for (auto* c : {&first, &second, &other, &seeker}) ASSERT_TRUE(ConnectToLobby(*c, "L"));
  const std::vector<RecordingClient*> all{&first, &second, &other, &seeker};
  // Made first, so it is the oldest room. Its "5" holds the string "0" where the others hold the
  // integer 0, so a match that ignored types would pick it.
  ASSERT_TRUE(other.client.CreateRoom(
      "string-5", Options(4, {{"0", std::string("R")}, {"5", std::string("0")}})));
  ASSERT_TRUE(PumpUntil(all, [&] { return Joined(other); }));
  ASSERT_TRUE(first.client.CreateRoom("old", Options(4, {{"0", std::string("R")}, {"5", 0}})));
  // Waiting for each join before the next create fixes the rooms' ages.
  ASSERT_TRUE(PumpUntil(all, [&] { return Joined(first); }));
  ASSERT_TRUE(second.client.CreateRoom("new", Options(4, {{"0", std::string("R")}, {"5", 0}})));
  ASSERT_TRUE(PumpUntil(all, [&] { return Joined(second); }));

  // Another limit matches nothing; a filter value of another type matches nothing.
  ASSERT_TRUE(seeker.client.JoinRandomRoom({{"0", std::string("R")}}, 5));
  // This 5 is the error code; the 5 in the request is the player limit, which no room here has.
  ASSERT_TRUE(PumpUntil(all, [&] { return seeker.Has("randomFailed:5"); }));
  ASSERT_TRUE(seeker.client.JoinRandomRoom({{"0", std::string("R")}, {"5", 0}}, 4));
  ASSERT_TRUE(PumpUntil(all, [&] { return Joined(seeker); }));
  EXPECT_EQ(seeker.client.room()->info.name, "old");
  EXPECT_FALSE(seeker.client.IsMasterClient());
  EXPECT_EQ(seeker.client.MasterClient()->nickname, "1");
}

TEST_F(RelayLobbyTest, RandomJoinFailsOverToCreatingTheRoom) {
  RecordingClient a(relay.port(), "1");
  RecordingClient b(relay.port(), "2");
  ASSERT_TRUE(ConnectToLobby(a, "L"));
  ASSERT_TRUE(ConnectToLobby(b, "L"));
  // Serves as filter and as room properties, so b's search matches a's room in value and type.
  const PropertyTable filter{{"0", std::string("R")}, {"5", 0}};
  ASSERT_TRUE(a.client.JoinRandomRoom(filter, 4));
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.Has("randomFailed:5"); }));
  // What the connection state machine does on a failed random join.
  ASSERT_TRUE(a.client.CreateRoom("", Options(4, filter)));
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return Joined(a); }));
  ASSERT_TRUE(b.client.JoinRandomRoom(filter, 4));
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return Joined(b) && a.Has("enter:2"); }));
  EXPECT_EQ(b.client.room()->info.name, a.client.room()->info.name);
}

TEST_F(RelayLobbyTest, JoinByNameIgnoresPropertiesButNotMissingClosedOrFull) {
  RecordingClient host(relay.port(), "1");
  RecordingClient g1(relay.port(), "2");
  RecordingClient g2(relay.port(), "3");
  for (auto* c : {&host, &g1, &g2}) ASSERT_TRUE(ConnectToLobby(*c, "L"));
  const std::vector<RecordingClient*> all{&host, &g1, &g2};
  ASSERT_TRUE(host.client.CreateRoom("pw", Options(2, {{"5", 1}})));  // blocked to random
  ASSERT_TRUE(PumpUntil(all, [&] { return Joined(host); }));

  ASSERT_TRUE(g2.client.JoinRoom("missing"));
  ASSERT_TRUE(PumpUntil(all, [&] { return g2.Has("joinFailed:1"); }));
  EXPECT_TRUE(g2.client.InLobby());

  ASSERT_TRUE(g1.client.JoinRoom("pw"));
  ASSERT_TRUE(PumpUntil(all, [&] { return Joined(g1); }));
  ASSERT_TRUE(g2.client.JoinRoom("pw"));
  ASSERT_TRUE(PumpUntil(all, [&] { return g2.Has("joinFailed:3"); }));

  // Frees a seat, so that the last refusal is for the closed room (2) and not for a full one (3).
  ASSERT_TRUE(g1.client.LeaveRoom());
  ASSERT_TRUE(host.client.SetRoomFlags(false, true));
  ASSERT_TRUE(PumpUntil(all, [&] { return host.Has("leave:2:master=1"); }));
  ASSERT_TRUE(g2.client.JoinRoom("pw"));
  ASSERT_TRUE(PumpUntil(all, [&] { return g2.Has("joinFailed:2"); }));
}

TEST_F(RelayLobbyTest, CreatingATakenNameFails) {
  RecordingClient a(relay.port(), "1");
  RecordingClient b(relay.port(), "2");
  ASSERT_TRUE(ConnectToLobby(a, "L"));
  ASSERT_TRUE(ConnectToLobby(b, "L"));
  ASSERT_TRUE(a.client.CreateRoom("same", Options(0, {})));
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return Joined(a); }));
  ASSERT_TRUE(b.client.CreateRoom("same", Options(0, {})));
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.Has("createFailed:4"); }));
  EXPECT_TRUE(b.client.InLobby());
}

}  // namespace
}  // namespace relaytest

namespace relaytest {
namespace {

// With a cap of 2, a passes through "A", "B" and "C". Had "A" stayed counted, "B" would fill the
// cap and "C" would be refused.
TEST(RelayLobbies, EmptiedLobbiesAreForgottenSoTheLobbyCapHolds) {
  RelayProcess relay({"--max-lobbies", "2"});
  ASSERT_TRUE(relay.ok()) << relay.Log();
  RecordingClient a(relay.port(), "1");
  ASSERT_TRUE(ConnectToLobby(a, "A"));
  ASSERT_TRUE(a.client.JoinLobby("A"));  // joining the same lobby again
  ASSERT_TRUE(PumpUntil({&a}, [&] { return a.client.InLobby(); }));
  ASSERT_TRUE(a.client.CreateRoom("r", engine::net::RoomOptions{}));
  ASSERT_TRUE(PumpUntil({&a}, [&] { return a.Has("joined"); }));
  ASSERT_TRUE(a.client.LeaveRoom());  // the room, and with it lobby "A", are gone
  ASSERT_TRUE(PumpUntil({&a}, [&] {
    // "leftRoom" comes before the return to the master, so the state is awaited too.
    return a.Has("leftRoom") && a.client.state() == engine::net::ClientState::ConnectedToMaster;
  }));
  for (const char* lobby : {"B", "C"}) {
    // Otherwise the "list:0" of the previous lobby would satisfy the wait.
    a.Clear();
    ASSERT_TRUE(a.client.JoinLobby(lobby));
    EXPECT_TRUE(PumpUntil({&a}, [&] { return a.Has("list:0"); })) << lobby;
  }
  RecordingClient b(relay.port(), "2");
  ASSERT_TRUE(ConnectToLobby(b, "D"));  // "C" is watched and "D" makes two
  RecordingClient c(relay.port(), "3");
  // ConnectToLobby waits for a first room list, which a refused lobby never sends, so the steps
  // are made singly.
  ASSERT_TRUE(c.client.Connect());
  ASSERT_TRUE(PumpUntil({&c}, [&] { return c.Has("master"); }));
  ASSERT_TRUE(c.client.JoinLobby("E"));
  EXPECT_TRUE(PumpUntil({&c}, [&] { return c.Has("failed:2:9"); }));  // JoinLobby, LimitExceeded
}

}  // namespace
}  // namespace relaytest
