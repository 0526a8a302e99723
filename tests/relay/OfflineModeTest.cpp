// Offline mode: the client plays a local room with no relay and no traffic.
#include <gtest/gtest.h>

#include "RelayHarness.h"
#include "engine/net/NetLog.h"

namespace relaytest {
namespace {

using namespace engine::net;

// SetUp leaves each test inside an offline room with an empty event list, so a test can compare
// the whole list with just what its own steps cause.
class OfflineModeTest : public ::testing::Test {
 protected:
  RecordingClient user{FreeUdpPort(), "42"};  // nothing listens there
  std::vector<std::string> warnings;

  void SetUp() override {
    // The sink captures this fixture, so TearDown must take it out before the fixture is
    // destroyed.
    NetLog::SetSink([this](NetLogLevel level, std::string_view text) {
      if (level == NetLogLevel::Warning) warnings.emplace_back(text);
    });
    user.client.SetOfflineMode(true);
    // Notifications are recorded only while Service() runs, so each step is pumped before the
    // events are compared.
    user.client.Service();
    ASSERT_EQ(user.events, (std::vector<std::string>{"master"}));
    ASSERT_TRUE(user.client.CreateRoom("", RoomOptions{}));
    user.client.Service();
    ASSERT_EQ(user.events, (std::vector<std::string>{"master", "created", "joined"}));
    user.Clear();
  }
  void TearDown() override {
    NetLog::SetSink(nullptr);
    // The streamed operand is evaluated only when the expectation fails, so front() is never
    // called on an empty vector.
    EXPECT_TRUE(warnings.empty()) << warnings.front();  // nothing harmless is ever reported
  }
};

TEST_F(OfflineModeTest, TheUserIsTheOnlyMemberAndTheMaster) {
  EXPECT_TRUE(user.client.IsOfflineMode());
  EXPECT_TRUE(user.client.IsConnected());
  EXPECT_TRUE(user.client.InRoom());
  EXPECT_TRUE(user.client.IsMasterClient());
  ASSERT_EQ(user.client.room()->members.size(), 1u);
  EXPECT_EQ(user.client.room()->members[0].nickname, "42");
}

TEST_F(OfflineModeTest, CallsToAllTheMasterOrOneselfRunLocally) {
  const std::int32_t self = user.client.localActor();
  ASSERT_TRUE(user.client.Call("A", CallTarget::All, {1}));
  ASSERT_TRUE(user.client.Call("O", CallTarget::Others));
  ASSERT_TRUE(user.client.Call("M", CallTarget::Master));
  ASSERT_TRUE(user.client.Call("S", CallTarget::Actor, {}, self));
  // No member has this actor number, yet Call still returns true. Like the call to Others, it
  // simply reaches nobody and leaves no event.
  ASSERT_TRUE(user.client.Call("X", CallTarget::Actor, {}, self + 1));
  user.client.Service();
  EXPECT_EQ(user.events, (std::vector<std::string>{"call:A:42", "call:M:42", "call:S:42"}));
  EXPECT_EQ(user.calls[0].args, (CallArgs{1}));
}

TEST_F(OfflineModeTest, PropertySetsApplyLocallyWithTheirNotifications) {
  ASSERT_TRUE(user.client.SetRoomProperties({{"5", 1}}));
  ASSERT_TRUE(user.client.SetLocalProperties({{"4", true}}));
  user.client.Service();
  // The last number counts the changed keys, here one for each set.
  EXPECT_EQ(user.events, (std::vector<std::string>{"roomProps:1", "memberProps:42:1"}));
  EXPECT_EQ(user.client.room()->info.properties.at("5"), PropertyValue(1));
  EXPECT_EQ(user.client.room()->members[0].properties.at("4"), PropertyValue(true));
}

TEST_F(OfflineModeTest, SceneLoadPausesUntilLoaded) {
  ASSERT_TRUE(user.client.LoadScene("Game"));
  // This call is accepted while the scene is loading but held back. It is delivered by the first
  // Service() after NotifySceneLoaded().
  ASSERT_TRUE(user.client.Call("After", CallTarget::All));
  user.client.Service();
  EXPECT_EQ(user.events, (std::vector<std::string>{"scene:Game"}));
  EXPECT_TRUE(user.client.IsMessageQueuePaused());
  user.client.NotifySceneLoaded();
  user.client.Service();
  EXPECT_EQ(user.events.back(), "call:After:42");
}

TEST_F(OfflineModeTest, LeaveAndDisconnectBehaveAsOnline) {
  ASSERT_TRUE(user.client.LeaveRoom());
  user.client.Service();
  EXPECT_EQ(user.events, (std::vector<std::string>{"leftRoom", "master"}));
  EXPECT_FALSE(user.client.LeaveRoom());  // not in a room: nothing happens
  // The leftRoom event further down shows that this request puts the client into a room again.
  // Clear() then drops its events.
  ASSERT_TRUE(user.client.JoinRandomRoom({{"0", std::string("r")}}, 4));
  user.client.Service();
  user.Clear();
  user.client.Disconnect();  // leaves the offline room first
  user.client.Service();
  // OnDisconnected writes the cause as its enum number, here 4.
  EXPECT_EQ(user.events, (std::vector<std::string>{"leftRoom", "disconnected:4"}));
  EXPECT_FALSE(user.client.IsConnected());
  EXPECT_FALSE(user.client.CloseConnection(1));
}

}  // namespace
}  // namespace relaytest
