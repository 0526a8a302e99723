// A hostile member with a valid ticket against the rooms of the real relay: what describes a
// room stays the master's, and a room admits only whom it was made for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RelayHarness.h"
#include "RelayWirePeer.h"
#include "wire/WireCodec.h"

namespace daifugo::hostile {
namespace {

using namespace engine::net;
using namespace engine::net::wire;
using relaytest::RecordingClient;

bool HasRoomJoined(const std::vector<Message>& got) {
  return std::any_of(got.begin(), got.end(),
                     [](const Message& m) { return std::holds_alternative<RoomJoinedMsg>(m); });
}

// A friends room made by user "1" for "2", its listing watched by the lobby member "7"; the
// guest "2" is seated beside the master.
class RoomPropertiesHostileTest : public ::testing::Test {
 protected:
  relaytest::RelayProcess relay{relaytest::kRelaxedPendingPeers};
  std::unique_ptr<RecordingClient> master, friend2, watcher;
  std::vector<RecordingClient*> all;
  PropertyTable created{{"0", std::string("rule")}, {"1", 1}, {"3", std::string("AQAAAAIAAAA=")}};

  void SetUp() override {
    ASSERT_TRUE(relay.ok()) << relay.Log();
    master = std::make_unique<RecordingClient>(relay.port(), "1");
    friend2 = std::make_unique<RecordingClient>(relay.port(), "2");
    watcher = std::make_unique<RecordingClient>(relay.port(), "7");
    all = {master.get(), friend2.get(), watcher.get()};
    for (auto* x : all) ASSERT_TRUE(relaytest::ConnectToLobby(*x, "Friends"));
    RoomOptions options;
    options.properties = created;
    options.lobbyKeys = {"0", "1", "3", "5"};
    ASSERT_TRUE(master->client.CreateRoom("room", options));
    ASSERT_TRUE(Pump([&] { return master->Has("joined"); }));
    ASSERT_TRUE(friend2->client.JoinRoom("room"));
    ASSERT_TRUE(Pump([&] { return friend2->Has("joined") && master->Has("enter:2"); }));
    for (auto* x : all) x->Clear();
  }

  bool Pump(const std::function<bool()>& done,
            std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    return relaytest::PumpUntil(all, done, timeout);
  }
};

TEST_F(RoomPropertiesHostileTest, AGuestsChangeOfTheRoomsDescriptionIsRefusedAndReachesNobody) {
  // The guest speaks the protocol itself, as a modified client would.
  RelayWirePeer guest(relay.port(), "2");
  friend2.reset();  // its seat goes to the hostile connection of the same user
  all = {master.get(), watcher.get()};
  ASSERT_TRUE(guest.Introduce());
  guest.Send(JoinLobbyMsg{"Friends"});
  guest.Send(JoinRoomMsg{"room", ""});
  ASSERT_TRUE(guest.WaitFor(HasRoomJoined));
  struct Case {
    const char* what;
    PropertyTable change;
  };
  const Case cases[] = {
      {"strangers added to the allowed ids", {{"3", std::string("AwAAAAIAAAAIAAAACQAAAA==")}}},
      {"the allowed ids emptied", {{"3", std::string("AAAAAA==")}}},
      {"a forged host", {{"1", 2}}},
      {"a nationwide room closed", {{"5", 1}}},
      {"another rule", {{"0", std::string("other")}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    guest.Send(SetRoomPropertiesMsg{c.change});
    ASSERT_TRUE(guest.WaitFor([&](const std::vector<Message>&) {
      return guest.WasRefused(MessageType::SetRoomProperties, ErrorCode::NotMaster);
    }));
  }
  // The master's own change after them arrives: everything before it was refused.
  PropertyTable expected = created;
  expected["5"] = 0;
  ASSERT_TRUE(master->client.SetRoomProperties({{"5", 0}}));
  ASSERT_TRUE(Pump([&] {
    return master->Has("roomProps:1") && !watcher->lastList.empty() &&
           watcher->lastList.front().properties.contains("5");
  }));
  EXPECT_EQ(std::count(master->events.begin(), master->events.end(), "roomProps:1"), 1);
  EXPECT_EQ(master->client.room()->info.properties, expected);
  EXPECT_EQ(watcher->lastList.front().properties, expected);
  EXPECT_NE(relay.Log().find("without being its master"), std::string::npos) << relay.Log();
}

TEST_F(RoomPropertiesHostileTest, AClientAppliesOnlyTheMastersPropertyChanges) {
  const std::int32_t guestActor = friend2->client.localActor();
  const std::int32_t masterActor = master->client.localActor();
  // Frames as a relay that forwarded anything would deliver them.
  friend2->client.FeedFrame(
      WireCodec::Encode(RoomPropertiesChangedMsg{guestActor, {{"1", 2}, {"0", std::string("x")}}}));
  friend2->client.FeedFrame(WireCodec::Encode(RoomPropertiesChangedMsg{masterActor, {{"5", 1}}}));
  ASSERT_TRUE(Pump([&] { return friend2->Has("roomProps:1"); }));
  EXPECT_FALSE(friend2->Has("roomProps:2"));
  PropertyTable expected = created;
  expected["5"] = 1;
  EXPECT_EQ(friend2->client.room()->info.properties, expected);
  EXPECT_FALSE(friend2->client.SetRoomProperties({{"1", 2}}));  // nor does it send one
}

// Rooms made for some users only, and a stranger "9" with a valid ticket trying every way in.
class RoomAdmissionHostileTest : public ::testing::Test {
 protected:
  relaytest::RelayProcess relay{relaytest::kRelaxedPendingPeers};
  RecordingClient host{relay.port(), "1"};
  RecordingClient friend2{relay.port(), "2"};
  RecordingClient stranger{relay.port(), "9"};
  std::vector<RecordingClient*> all{&host, &friend2, &stranger};

  static constexpr const char* kName = "9f2c";  // as listed to every lobby member
  static constexpr const char* kProof = "0d41";

  bool Pump(const std::function<bool()>& done) { return relaytest::PumpUntil(all, done); }

  // The host makes the room in `lobby`; the others watch that lobby's list.
  void MakeRoom(const std::string& lobby, const PropertyTable& properties, const char* proof) {
    for (auto* x : all) ASSERT_TRUE(relaytest::ConnectToLobby(*x, lobby));
    RoomOptions options;
    options.maxPlayers = 4;
    options.properties = properties;
    options.lobbyKeys = {"0", "1", "3", "4"};
    ASSERT_TRUE(host.client.CreateRoom(kName, options, proof));
    ASSERT_TRUE(Pump([&] { return host.Has("joined") && stranger.lastList.size() == 1; }));
    for (auto* x : all) x->Clear();
  }

  // Every way a stranger has of entering, each refused.
  void ExpectTheStrangerKeptOut(const std::string& lobby) {
    const std::string refused = "joinFailed:" + std::to_string(int(ErrorCode::NotAllowed));
    struct Attempt {
      const char* what;
      std::function<bool()> send;
      std::string refusal;
    };
    const Attempt attempts[] = {
        {"by the listed name", [&] { return stranger.client.JoinRoom(kName); }, refused},
        {"with a wrong proof", [&] { return stranger.client.JoinRoom(kName, "0d42"); }, refused},
        {"by a random join with no filter", [&] { return stranger.client.JoinRandomRoom({}, 4); },
         "randomFailed:" + std::to_string(int(ErrorCode::NoMatch))},
    };
    for (const Attempt& a : attempts) {
      SCOPED_TRACE(a.what);
      stranger.Clear();
      ASSERT_TRUE(a.send());
      ASSERT_TRUE(Pump([&] { return stranger.Has(a.refusal) || stranger.Has("joined"); }));
      EXPECT_TRUE(stranger.Has(a.refusal));
    }
    // Nor from a lobby of its own, where the room is not listed but its name is known.
    stranger.Clear();
    ASSERT_TRUE(stranger.client.JoinLobby(lobby + "_other"));
    ASSERT_TRUE(Pump([&] { return stranger.Has("lobby"); }));
    ASSERT_TRUE(stranger.client.JoinRoom(kName));
    ASSERT_TRUE(Pump([&] { return stranger.Has(refused) || stranger.Has("joined"); }));
    EXPECT_TRUE(stranger.Has(refused));
    EXPECT_FALSE(host.Has("enter:9"));
    EXPECT_EQ(host.client.room()->members.size(), 1u);
  }
};

TEST_F(RoomAdmissionHostileTest, APasswordRoomTakesOnlyWhoPresentsItsProofOrComesBack) {
  MakeRoom("P_Password", {{"0", std::string("rule")}, {"1", 1}, {"4", std::string("guid")}},
           kProof);
  ExpectTheStrangerKeptOut("P_Password");
  // The proof never travels to the lobby: the listing holds the name and the listed keys only.
  const std::string& listed = stranger.lastList.empty() ? "" : stranger.lastList.front().name;
  EXPECT_NE(listed, kProof);

  ASSERT_TRUE(friend2.client.JoinRoom(kName, kProof));
  ASSERT_TRUE(Pump([&] { return friend2.Has("joined") && host.Has("enter:2"); }));
  // A member that left comes back without the word, as a resume after a restart does.
  ASSERT_TRUE(friend2.client.LeaveRoom());
  ASSERT_TRUE(Pump([&] { return friend2.Has("master") && host.Has("leave:2:master=1"); }));
  friend2.Clear();
  ASSERT_TRUE(friend2.client.JoinRoom(kName));
  ASSERT_TRUE(Pump([&] { return friend2.Has("joined"); }));
}

TEST_F(RoomAdmissionHostileTest, AFriendsRoomWithAllowedIdsTakesOnlyThemAndItsHost) {
  // Allowed: user 2 alone ("AQAAAAIAAAA=" is the count 1 and the id 2, little-endian).
  MakeRoom("P_Friends", {{"0", std::string("rule")}, {"1", 1}, {"3", std::string("AQAAAAIAAAA=")}},
           "");
  ExpectTheStrangerKeptOut("P_Friends");

  ASSERT_TRUE(friend2.client.JoinRoom(kName));
  ASSERT_TRUE(Pump([&] { return friend2.Has("joined") && host.Has("enter:2"); }));
  // The host is not in its own list, yet enters again once the friend has become master.
  ASSERT_TRUE(host.client.LeaveRoom());
  ASSERT_TRUE(Pump([&] { return host.Has("master") && friend2.Has("masterSwitched:2"); }));
  host.Clear();
  ASSERT_TRUE(host.client.JoinRoom(kName));
  ASSERT_TRUE(Pump([&] { return host.Has("joined") && friend2.Has("enter:1"); }));
}

TEST_F(RoomAdmissionHostileTest, ARoomMadeForChosenUsersTakesNoRandomJoiner) {
  // A friends room open to every friend of its host: only the host's client can tell friends.
  MakeRoom("P_Friends", {{"0", std::string("rule")}, {"1", 1}}, "");
  RoomOptions nationwide;
  nationwide.maxPlayers = 4;
  nationwide.properties = {{"0", std::string("rule")}, {"5", 0}};
  ASSERT_TRUE(friend2.client.CreateRoom("nationwide", nationwide));
  ASSERT_TRUE(Pump([&] { return friend2.Has("joined"); }));
  // The friends room is the older one, yet the random join lands in the nationwide room.
  ASSERT_TRUE(stranger.client.JoinRandomRoom({}, 4));
  ASSERT_TRUE(Pump([&] { return stranger.Has("joined") || stranger.Has("randomFailed:5"); }));
  ASSERT_TRUE(stranger.client.InRoom());
  EXPECT_EQ(stranger.client.room()->info.name, "nationwide");
  EXPECT_FALSE(host.Has("enter:9"));
}

}  // namespace
}  // namespace daifugo::hostile
