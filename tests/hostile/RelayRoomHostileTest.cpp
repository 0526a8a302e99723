// A hostile member with a valid ticket against the rooms of the real relay: what describes a
// room stays the master's.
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
  guest.Send(JoinRoomMsg{"room"});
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

}  // namespace
}  // namespace daifugo::hostile
