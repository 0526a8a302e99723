// Friends who meet in a friends room by invitation, three whole clients from the boot against
// the local servers, played by their robots with taps: two devices request the host's friend
// id in the friends scene, the host accepts both, each turns push on; the host opens a friends
// room and invites from its first game. One friend gets the invitation by poll on the title,
// the other starts only after it was sent and finds it at the end of its boot; both answer
// Yes, join the room from the lobby by its game id, and the three play a round to the game
// result, each saying a line in the chat on the way (two phrases and a typed text). A stranger's
// invitation to a friend goes nowhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "ScreenList.h"
#include "engine/TempFolder.h"
#include "gameserver/GameServerProcess.h"
#include "server/MessagePackData.h"
#include "support/GameServerCall.h"
#include "support/RobotClients.h"
#include "support/RobotJournal.h"
#include "support/RobotRoomFixture.h"
#include "support/RobotShot.h"

namespace {

using daifugo::MessagePackData;
using e2e::AppProcess;

constexpr double kRunSeconds = 240;

std::vector<e2e::JournalEvent> Events(const AppProcess& client, std::string_view kind) {
  return e2e::OfKind(e2e::ReadJournal(e2e::RobotClients::robotLogFile(client)), kind);
}

// Waits for the journal's first event of the kind; an empty one after the time or the
// client's end.
e2e::JournalEvent WaitForEvent(AppProcess& client, std::string_view kind, double seconds) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < limit && client.Running()) {
    if (!Events(client, kind).empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const std::vector<e2e::JournalEvent> events = Events(client, kind);
  return events.empty() ? e2e::JournalEvent{} : events.front();
}

// The pictures of the robots' steps that the screen list names.
struct StepPicture {
  const char* name;
  const char* client;
  const char* step;
};
constexpr StepPicture kPictures[] = {
    {"friends_invitation_friends_made.png", "host", "friends-made"},
    {"friends_invitation_lobby_friends.png", "host", "lobby-friend-list"},
    {"friends_invitation_picker.png", "host", "game-invitation-picker"},
    {"friends_invitation_dialog_title.png", "now", "invitation"},
    {"friends_invitation_dialog_boot.png", "later", "invitation"},
    {"friends_invitation_chat_phrase.png", "host", "game-chat"},
    {"friends_invitation_chat_typed.png", "now", "game-chat"},
};

int CountLines(const std::string& text, std::string_view line) {
  int n = 0;
  for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
  return n;
}

class FriendsInvitationTest : public e2e::RobotRoomFixture {
 protected:
  // Friend ids from a seed, and a send date after the clients' clock: the invitation dialog
  // then shows no age, and the pictures are the same on every run.
  std::string GameServerSettings() const override {
    return std::string(daifugo::testing::kFixedFriendIds) +
           "test.push_send_date = 2099-12-31 23:59:00\n";
  }
  // The robot of a friends role, one round in a room of three people.
  AppProcess& Start(const std::string& name, std::vector<std::string> options) {
    options.insert(options.end(), {"--humans", "3", "--rounds", "1", "--robot-shots",
                                   (folder_.path() / name / "shots").string()});
    return run_->StartScenario(name, "friends", options);
  }
  std::string GameServerLog() const {
    const auto log = folder_.path() / "servers" / "gameserver.log";
    std::string text;
    for (const std::string& line : e2e::FileLines(log)) text += line + "\n";
    return text;
  }
};

TEST_F(FriendsInvitationTest, FriendsInvitedFromTheHostsFirstGameJoinItAndPlayARound) {
  AppProcess& host = Start("host", {"--robot-role", "host", "--robot-friends", "2"});
  const e2e::JournalEvent hostAccount = WaitForEvent(host, "account", 120);
  const std::string hostFriendId = hostAccount["friendId"];
  ASSERT_FALSE(hostFriendId.empty()) << host.Log() << e2e::RobotClients::JournalText(host);

  // The later friend makes friends, turns push on and closes the app.
  AppProcess& later = Start("later", {"--robot-role", "friend", "--robot-friend", hostFriendId});
  ASSERT_EQ(later.Wait(kRunSeconds), 0) << later.Log() << e2e::RobotClients::JournalText(later);
  const std::string laterUserId = WaitForEvent(later, "account", 1)["userId"];

  // The friend on the title hears of the invitation by poll.
  AppProcess& now = Start("now", {"--robot-role", "guest", "--robot-friend", hostFriendId});
  const e2e::JournalEvent invited = WaitForEvent(host, "invited", kRunSeconds);
  ASSERT_FALSE(invited.kind.empty()) << host.Log() << e2e::RobotClients::JournalText(host);
  const auto sentMessage = [&host] {
    for (const std::string& text :
         e2e::Values(e2e::ReadJournal(e2e::RobotClients::robotLogFile(host)), "dialog", "text")) {
      if (text.rfind("通知を送信しました。", 0) == 0) return true;
    }
    return false;
  };
  EXPECT_TRUE(sentMessage()) << e2e::RobotClients::JournalText(host);

  // A stranger's invitation to the friend whose app is closed is sent to nobody.
  MessagePackData stranger;
  stranger.Set("restart", std::int32_t{0});
  e2e::CallGameServer(run_->servers().gameServerBase(), "e2e-stranger", "get_status", stranger);
  MessagePackData send;
  send.Set("notify_message", "あそぼう");
  send.Set("password", "");
  send.Set("game_id", "game-of-a-stranger");
  send.Set("send_all", std::int32_t{0});
  send.Set("send_targets", std::vector<std::int32_t>{std::stoi(laterUserId)});
  EXPECT_NE(
      e2e::CallGameServer(run_->servers().gameServerBase(), "e2e-stranger", "exec_send_pn", send)
          .GetData("result")
          .GetInt("status"),
      1);

  // The later friend starts after the invitation went out: it is pending at the boot's end.
  AppProcess& restarted = Start("later", {"--robot-role", "guest"});
  for (AppProcess* client : {&host, &now, &restarted}) {
    EXPECT_EQ(client->Wait(kRunSeconds), 0)
        << client->Log() << e2e::RobotClients::JournalText(*client);
  }
  ASSERT_FALSE(HasFailure());

  // One invitation each, the poll's on the title, the pending one at the boot's end; all in one
  // room, the same round everywhere.
  ASSERT_EQ(Events(now, "invitation").size(), 1u) << e2e::RobotClients::JournalText(now);
  EXPECT_EQ(Events(now, "invitation").front()["scene"], "Title");
  ASSERT_EQ(Events(restarted, "invitation").size(), 1u)
      << e2e::RobotClients::JournalText(restarted);
  EXPECT_EQ(Events(restarted, "invitation").front()["scene"], "Boot");
  const std::string room = RoomOfFirstRound(host.Log());
  ASSERT_FALSE(room.empty()) << host.Log();
  const std::vector<std::string> digests = e2e::RobotClients::RoundDigests(host);
  EXPECT_EQ(digests.size(), 1u);
  for (AppProcess* client : {&now, &restarted}) {
    EXPECT_EQ(RoomOfFirstRound(client->Log()), room);
    EXPECT_EQ(e2e::RobotClients::RoundDigests(*client), digests);
  }
  for (AppProcess* client : {&host, &now, &restarted}) {
    EXPECT_NE(e2e::RobotClients::JournalText(*client).find(
                  "{\"event\":\"scene\",\"name\":\"GameResult\"}"),
              std::string::npos)
        << e2e::RobotClients::JournalText(*client);
  }

  // A chat line each, every table's log showing the three with their speakers.
  const std::string nowUserId = WaitForEvent(now, "account", 1)["userId"];
  std::vector<std::pair<std::string, std::string>> said;
  for (const auto& [client, userId] :
       {std::pair<AppProcess*, std::string>{&host, hostAccount["userId"]},
        {&now, nowUserId},
        {&restarted, laterUserId}}) {
    const std::vector<e2e::JournalEvent> sent = Events(*client, "chat-sent");
    ASSERT_EQ(sent.size(), 1u) << e2e::RobotClients::JournalText(*client);
    said.emplace_back(userId, sent.front()["text"]);
  }
  std::sort(said.begin(), said.end());
  for (AppProcess* client : {&host, &now, &restarted}) {
    std::vector<std::pair<std::string, std::string>> shown;
    for (const e2e::JournalEvent& line : Events(*client, "chat")) {
      shown.emplace_back(line["userId"], line["text"]);
    }
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, said) << e2e::RobotClients::JournalText(*client);
  }

  // The host's message and the typed chat line went through the word check once each; the
  // phrases needed none.
  const std::string serverLog = GameServerLog();
  EXPECT_EQ(CountLines(serverLog, "request exec_check_word"), 2) << serverLog;
  EXPECT_EQ(CountLines(serverLog, "request exec_send_pn"), 2);

  // Pictures the list compares are compared; the others are saved for a person to look at.
  for (const StepPicture& picture : kPictures) {
    SCOPED_TRACE(picture.name);
    const auto shot =
        folder_.path() / picture.client / "shots" / (std::string(picture.step) + ".png");
    const daifugo::testing::ListedScreen* listed = daifugo::testing::FindListedScreen(picture.name);
    ASSERT_NE(listed, nullptr);
    if (listed->kind == "test") {
      e2e::ExpectShotLikeGolden(shot, picture.name);
      continue;
    }
    std::filesystem::create_directories(daifugo::testing::SnapshotsDir());
    std::filesystem::copy_file(shot, daifugo::testing::SnapshotsDir() + picture.name,
                               std::filesystem::copy_options::overwrite_existing);
  }
}

}  // namespace
