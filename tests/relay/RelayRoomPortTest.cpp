// Rooms live on one of the relay's ports: a joiner that came in on another port is sent on to
// the room's port, says hello there and is admitted by the same checks, its proof included.
#include <gtest/gtest.h>

#include <algorithm>

#include "RelayHarness.h"
#include "wire/Messages.h"
#include "wire/WireCodec.h"

namespace relaytest {
namespace {

using namespace engine::net;

constexpr std::uint16_t kPorts = 2;

// The port index a user's client takes, as the client picks it (FNV-1a of the user id).
std::uint16_t PortIndexOf(const std::string& user) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : user) hash = (hash ^ c) * 16777619u;
  return static_cast<std::uint16_t>(hash % kPorts);
}

// The first user id from `from` on that port index.
std::string UserOnPort(std::uint16_t index, int from) {
  for (int id = from;; ++id) {
    if (PortIndexOf(std::to_string(id)) == index) return std::to_string(id);
  }
}

class RelayRoomPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    relay =
        std::make_unique<RelayProcess>(std::vector<std::string>{"--port-count", "2", "--verbose"});
    ASSERT_TRUE(relay->ok()) << relay->Log();
    host = Add(UserOnPort(0, 100));
    ASSERT_TRUE(ConnectToLobby(*host, "L"));
    RoomOptions options;
    options.maxPlayers = 4;
    ASSERT_TRUE(host->client.CreateRoom("word", options, "proof-of-word"));
    ASSERT_TRUE(Pump([&] { return host->Has("joined"); }));
  }

  RecordingClient* Add(const std::string& user) {
    users.push_back(std::make_unique<RecordingClient>(relay->port(), user));
    NetSettings settings = users.back()->client.settings();
    settings.portCount = kPorts;
    users.back()->client.SetSettings(settings);
    all.push_back(users.back().get());
    return users.back().get();
  }
  bool Pump(const std::function<bool()>& done) { return PumpUntil(all, done); }

  std::unique_ptr<RelayProcess> relay;
  std::vector<std::unique_ptr<RecordingClient>> users;
  std::vector<RecordingClient*> all;
  RecordingClient* host = nullptr;
};

TEST_F(RelayRoomPortTest, AJoinerFromTheOtherPortLandsInTheRoomAndPlaysAndTalks) {
  RecordingClient* guest = Add(UserOnPort(1, 200));
  ASSERT_TRUE(ConnectToLobby(*guest, "L"));
  ASSERT_TRUE(guest->client.JoinRoom("word", "proof-of-word"));
  ASSERT_TRUE(
      Pump([&] { return guest->Has("joined") && host->Has("enter:" + guest->client.nickname()); }));
  // Sent on to the room's port, and joined once there: no second welcome reached the app.
  EXPECT_NE(relay->Log().find("goes to port " + std::to_string(relay->port()) + " for room word"),
            std::string::npos)
      << relay->Log();
  EXPECT_EQ(std::count(guest->events.begin(), guest->events.end(), "master"), 1);
  ASSERT_EQ(guest->client.room()->members.size(), 2u);

  ASSERT_TRUE(host->client.Call("Deal", CallTarget::Others, {1}));
  ASSERT_TRUE(guest->client.Call("Meld", CallTarget::All, {2}));
  ASSERT_TRUE(guest->client.SendVoice(3, {{7, 7}}));
  ASSERT_TRUE(Pump([&] {
    return guest->Has("call:Deal:" + host->client.nickname()) &&
           host->Has("call:Meld:" + guest->client.nickname()) &&
           guest->Has("call:Meld:" + guest->client.nickname()) && host->voice.size() == 1;
  }));
  EXPECT_EQ(host->voice[0].sequence, 3u);

  // Leaving keeps the connection on the room's port, back on the master.
  ASSERT_TRUE(guest->client.LeaveRoom());
  ASSERT_TRUE(Pump([&] {
    return guest->Has("leftRoom") &&
           host->Has("leave:" + guest->client.nickname() + ":master=" + host->client.nickname());
  }));
  EXPECT_TRUE(guest->client.IsConnected());
}

TEST_F(RelayRoomPortTest, AJoinIsCheckedBeforeTheMoveAndAgainOnTheRoomsPort) {
  // A wrong proof is refused where it is asked, with no move.
  RecordingClient* far = Add(UserOnPort(1, 300));
  ASSERT_TRUE(ConnectToLobby(*far, "L"));
  ASSERT_TRUE(far->client.JoinRoom("word", "guess"));
  ASSERT_TRUE(Pump([&] {
    return far->Has("joinFailed:" + std::to_string(static_cast<int>(ErrorCode::NotAllowed)));
  }));
  EXPECT_TRUE(far->client.InLobby());
  // On the room's own port the same: the move carries no admission of its own.
  RecordingClient* near = Add(UserOnPort(0, 400));
  ASSERT_TRUE(ConnectToLobby(*near, "L"));
  ASSERT_TRUE(near->client.JoinRoom("word"));
  ASSERT_TRUE(Pump([&] {
    return near->Has("joinFailed:" + std::to_string(static_cast<int>(ErrorCode::NotAllowed)));
  }));
  // Nor does a random join bypass it: a password room takes no random joiner.
  ASSERT_TRUE(far->client.JoinRandomRoom({}, 4));
  ASSERT_TRUE(Pump([&] {
    return far->Has("randomFailed:" + std::to_string(static_cast<int>(ErrorCode::NoMatch)));
  }));
  EXPECT_EQ(host->client.room()->members.size(), 1u);
}

TEST_F(RelayRoomPortTest, ARandomJoinFromTheOtherPortFollowsTheRoom) {
  RecordingClient* opener = Add(UserOnPort(0, 500));
  ASSERT_TRUE(ConnectToLobby(*opener, "L"));
  RoomOptions options;
  options.maxPlayers = 4;
  ASSERT_TRUE(opener->client.CreateRoom("open", options));
  ASSERT_TRUE(Pump([&] { return opener->Has("joined"); }));
  RecordingClient* far = Add(UserOnPort(1, 600));
  ASSERT_TRUE(ConnectToLobby(*far, "L"));
  ASSERT_TRUE(far->client.JoinRandomRoom({}, 4));
  ASSERT_TRUE(Pump([&] { return far->Has("joined"); }));
  EXPECT_EQ(far->client.room()->info.name, "open");
  ASSERT_TRUE(far->client.Call("Hi", CallTarget::Master));
  EXPECT_TRUE(Pump([&] { return opener->Has("call:Hi:" + far->client.nickname()); }));
}

// The room filled up between the move and the join on its port: the random join fails there,
// and the client, in the same lobby on its new port, creates a room of its own as on any port.
TEST_F(RelayRoomPortTest, ARandomJoinMovedToARoomThatFilledMeanwhileCreatesARoomThere) {
  RecordingClient* opener = Add(UserOnPort(0, 800));
  RecordingClient* near = Add(UserOnPort(0, 810));
  RecordingClient* far = Add(UserOnPort(1, 820));
  for (RecordingClient* c : {opener, near, far}) ASSERT_TRUE(ConnectToLobby(*c, "L"));
  RoomOptions options;
  options.maxPlayers = 2;
  ASSERT_TRUE(opener->client.CreateRoom("pair", options));
  ASSERT_TRUE(Pump([&] { return opener->Has("joined"); }));
  ASSERT_TRUE(far->client.JoinRandomRoom({}, 2));
  ASSERT_TRUE(PumpUntil({opener, far}, [&] {
    return relay->Log().find("(user " + far->client.nickname() + ") goes to port") !=
           std::string::npos;
  }));
  // Far is still on its way when near takes the last seat.
  ASSERT_TRUE(near->client.JoinRoom("pair"));
  ASSERT_TRUE(PumpUntil({opener, near}, [&] { return near->Has("joined"); }));
  ASSERT_TRUE(Pump([&] {
    return far->Has("randomFailed:" + std::to_string(static_cast<int>(ErrorCode::NoMatch)));
  }));
  EXPECT_TRUE(far->client.InLobby());
  ASSERT_TRUE(far->client.CreateRoom("", options));
  EXPECT_TRUE(Pump([&] { return far->Has("created"); })) << relay->Log();
  EXPECT_EQ(std::count(far->events.begin(), far->events.end(), "master"), 1);
}

TEST_F(RelayRoomPortTest, AMoveToAPortNotTheRelaysFailsTheJoinAndKeepsTheConnection) {
  RecordingClient* far = Add(UserOnPort(1, 700));
  ASSERT_TRUE(ConnectToLobby(*far, "L"));
  ASSERT_TRUE(far->client.JoinRoom("nowhere"));
  // Handled before the relay's answer, which fails the same join once more.
  const auto frame = wire::WireCodec::Encode(wire::MoveToPortMsg{"word", 9});
  far->client.FeedFrame(frame);
  ASSERT_TRUE(Pump([&] {
    return far->Has("joinFailed:" + std::to_string(static_cast<int>(ErrorCode::NotFound)));
  }));
  EXPECT_TRUE(far->client.IsConnected());
  EXPECT_FALSE(far->client.InRoom());
}

}  // namespace
}  // namespace relaytest
