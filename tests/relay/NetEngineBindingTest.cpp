// The client delivers from the engine's frame loop and logs into the engine's log.
#include <gtest/gtest.h>

#include "RelayHarness.h"
#include "engine/Log.h"
#include "engine/net/NetEngineBinding.h"

namespace relaytest {
namespace {

using namespace engine::net;

TEST(NetEngineBinding, NotificationsArriveInTheFramesMessagePhase) {
  engine::Application app;
  RecordingClient user(FreeUdpPort(), "42");
  std::vector<engine::LogType> logged;
  const auto handle = engine::Logger::messageReceived().Add(
      [&logged](engine::LogType type, std::string_view, std::string_view) {
        logged.push_back(type);
      });
  engine::Logger::SetEcho(false);
  {
    NetEngineBinding binding(app, user.client);
    user.client.SetOfflineMode(true);
    EXPECT_TRUE(user.events.empty());  // nothing outside the pump
    app.RunFrame();
    EXPECT_EQ(user.events, (std::vector<std::string>{"master"}));
    ASSERT_TRUE(user.client.CreateRoom("", RoomOptions{}));
    app.RunFrame();
    EXPECT_TRUE(user.client.InRoom());
    user.client.FeedFrame(std::vector<std::uint8_t>{0xc1});  // junk: a warning, not an error
  }
  app.RunFrame();
  engine::Logger::messageReceived().Remove(handle);
  engine::Logger::SetEcho(true);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0], engine::LogType::Warning);
  // Unbound: the client is no longer pumped by the frame.
  ASSERT_TRUE(user.client.Call("Late", CallTarget::All));
  app.RunFrame();
  EXPECT_FALSE(user.Has("call:Late:42"));
}

}  // namespace
}  // namespace relaytest
