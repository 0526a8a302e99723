// Two whole clients from the boot in one nationwide room: when the room's master starts the
// game, the other member follows through the networked scene load. Each journal changes
// scenes in the same order, enters "Game" once, and both play the round in the same room.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/AllEndWell.h"
#include "support/RobotClients.h"
#include "support/RobotJournal.h"
#include "support/RobotRoomFixture.h"

namespace {

using e2e::AppProcess;

constexpr double kRunSeconds = 120;

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += name + " ";
  return text;
}

class RoomSceneLoadTest : public e2e::RobotRoomFixture {};

TEST_F(RoomSceneLoadTest, TwoMembersFromTheBootFollowTheMastersLoadOfTheTable) {
  AppProcess& first = run_->StartScenario("a", "online", {"--humans", "2", "--rounds", "1"});
  // Once the first is in its room, as a second person would arrive: it joins that room.
  ASSERT_TRUE(e2e::RobotClients::EnteredRoom(first)) << first.Log();
  AppProcess& second = run_->StartScenario("b", "online", {"--humans", "2", "--rounds", "1"});
  const std::vector<AppProcess*> clients = {&first, &second};
  ASSERT_TRUE(e2e::AllEndWell(clients, kRunSeconds));

  std::vector<std::vector<std::string>> digests;
  const std::vector<std::string> order = {"Boot", "Title", "Lobby", "Game", "GameResult"};
  for (AppProcess* client : clients) {
    const std::vector<e2e::JournalEvent> events =
        e2e::ReadJournal(e2e::RobotClients::robotLogFile(*client));
    const std::vector<std::string> scenes = e2e::Values(events, "scene", "name");
    ASSERT_GE(scenes.size(), order.size()) << Joined(scenes);
    // The table loads once, from the lobby, and the round is played there.
    EXPECT_EQ(std::vector<std::string>(scenes.begin(), scenes.begin() + order.size()), order)
        << Joined(scenes);
    EXPECT_EQ(std::count(scenes.begin(), scenes.end(), "Game"), 1) << Joined(scenes);
    // Delivery resumed after the load: the round was played to its end.
    EXPECT_EQ(e2e::Values(events, "round", "round"), std::vector<std::string>{"1"});
    digests.push_back(e2e::Values(events, "round", "sha256"));
    EXPECT_TRUE(e2e::Values(events, "error", "message").empty());
    EXPECT_EQ(e2e::Values(events, "end", "result"), std::vector<std::string>{"ok"});
  }
  EXPECT_EQ(digests[0], digests[1]) << "one round, played together";
  const std::string room = RoomOfFirstRound(first.Log());
  ASSERT_FALSE(room.empty()) << first.Log();
  EXPECT_EQ(RoomOfFirstRound(second.Log()), room) << second.Log();
}

}  // namespace
