// Two whole clients meet in a password room, each played from the boot by its robot with taps
// against the local servers: the first types the word in the password lobby, finds no room of
// it and creates one after the rule confirmation; the second starts once the first sits at its
// table, types the same word, finds that room and joins it. Both play a round in lock step to
// the game result.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/TempFolder.h"
#include "support/ClientRun.h"
#include "support/RobotClients.h"
#include "support/RobotJournal.h"
#include "support/RobotRoomFixture.h"

namespace {

using e2e::AppProcess;

constexpr double kRunSeconds = 120;
constexpr const char* kWord = "sakura42";

std::vector<e2e::JournalEvent> Journal(const AppProcess& client) {
  return e2e::ReadJournal(e2e::RobotClients::robotLogFile(client));
}

bool Entered(const AppProcess& client, std::string_view scene) {
  for (const std::string& name : e2e::Values(Journal(client), "scene", "name")) {
    if (name == scene) return true;
  }
  return false;
}

// Until the client's journal shows the scene, or the client ended, or the time is over.
bool WaitForScene(AppProcess& client, std::string_view scene, double seconds) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!Entered(client, scene)) {
    if (!client.Running() || std::chrono::steady_clock::now() >= limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

class PasswordRoomTest : public e2e::RobotRoomFixture {
 protected:
  AppProcess& Start(const std::string& name) {
    return run_->StartScenario("password-" + name, "password",
                               {"--robot-password", kWord, "--rounds", "1"});
  }

  // The first types the word and creates the room; the second, started once the first sits at
  // its table, finds it; both play the round to the game result.
  void MeetInTheWordsRoomAndPlayARound() {
    AppProcess& first = Start("first");
    // The room of the word exists once its creator's table is loaded.
    ASSERT_TRUE(WaitForScene(first, "Game", kRunSeconds))
        << first.Log() << e2e::RobotClients::JournalText(first);
    AppProcess& second = Start("second");
    const int firstEnd = first.Wait(kRunSeconds);
    const int secondEnd = second.Wait(kRunSeconds);
    ASSERT_TRUE(firstEnd == 0 && secondEnd == 0)
        << "first " << firstEnd << ":\n"
        << first.Log() << e2e::RobotClients::JournalText(first) << "\nsecond " << secondEnd << ":\n"
        << second.Log() << e2e::RobotClients::JournalText(second);

    // The first created the room, the second found it.
    EXPECT_EQ(e2e::Values(Journal(first), "password-room", "found"),
              std::vector<std::string>{"no"});
    EXPECT_EQ(e2e::Values(Journal(second), "password-room", "found"),
              std::vector<std::string>{"yes"});

    // One room, the same round on both, both to the game result.
    const std::string room = RoomOfFirstRound(first.Log());
    ASSERT_FALSE(room.empty()) << first.Log();
    EXPECT_EQ(RoomOfFirstRound(second.Log()), room) << second.Log();
    const std::vector<std::string> digests = e2e::RobotClients::RoundDigests(first);
    EXPECT_EQ(digests.size(), 1u) << e2e::RobotClients::JournalText(first);
    EXPECT_EQ(e2e::RobotClients::RoundDigests(second), digests)
        << e2e::RobotClients::JournalText(second);
    for (AppProcess* client : {&first, &second}) {
      const std::string journal = e2e::RobotClients::JournalText(*client);
      EXPECT_TRUE(Entered(*client, "GameResult")) << journal;
      // The word is the room's key: neither the journal nor the log writes it.
      EXPECT_EQ(journal.find(kWord), std::string::npos) << journal;
      EXPECT_EQ(client->Log().find(kWord), std::string::npos) << client->Log();
    }
  }
};

// On a relay of several ports the second user's port is not the room's: it is sent there.
class PasswordRoomOnSeveralPortsTest : public PasswordRoomTest {
 protected:
  std::vector<std::string> RelayOptions() const override {
    return {"--port-count", "4", "--verbose"};
  }
};

TEST_F(PasswordRoomTest, TwoClientsTypingTheSameWordMeetInOneRoomAndPlayARound) {
  MeetInTheWordsRoomAndPlayARound();
}

TEST_F(PasswordRoomOnSeveralPortsTest, TheJoinerIsSentToTheRoomsPortAndPlaysThere) {
  ASSERT_NO_FATAL_FAILURE(MeetInTheWordsRoomAndPlayARound());
  // The fresh accounts' user ids 1 and 2 pick different ports of the four.
  const std::string relayLog = run_->servers().relay().LogText();
  EXPECT_NE(relayLog.find(" goes to port "), std::string::npos) << relayLog;
}

// The scenario needs a word the input takes; the program ends before it starts otherwise.
TEST(PasswordRoomOptionsTest, AMissingOrUntypableWordIsRefused) {
  enginetest::TempFolder data("e2e-password-options");
  struct Case {
    std::vector<std::string> word;
    std::string message;
  };
  const std::string untypable = "is not a word of 1 to 16 printable characters";
  const Case cases[] = {
      {{}, "--robot-scenario password needs --robot-password WORD"},
      {{"--robot-password", ""}, "--robot-password: '' " + untypable},
      {{"--robot-password", "abcdefghijklmnopq"},
       "--robot-password: 'abcdefghijklmnopq' " + untypable},
      {{"--robot-password", "tab\tword"}, "--robot-password: 'tab\tword' " + untypable},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--headless", "--robot",    "--robot-scenario",
                                     "password",   "--data-dir", data.path().string()};
    args.insert(args.end(), c.word.begin(), c.word.end());
    const e2e::ClientRun run = e2e::RunClient(args, data.path() / (std::to_string(++n) + ".log"));
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
}

}  // namespace
