// A stranger with a valid ticket who enters a friends room by its listed name and ignores the
// master's refusal: the master client closes its connection at once, seats it nowhere and
// sends it nothing of the room.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "RelayHarness.h"
#include "gameserver/GameServerProcess.h"
#include "online/ClientProcess.h"
#include "wire/OnlineTicket.h"

namespace daifugo::hostile {
namespace {

using relaytest::RecordingClient;

bool HasCall(const RecordingClient& c, const std::string& method) {
  return std::any_of(c.calls.begin(), c.calls.end(),
                     [&](const engine::net::NetCall& call) { return call.method == method; });
}

TEST(FriendsRoomStrangerHostileTest, TheMasterClosesAStrangerAtOnceAndNeverSeatsIt) {
  testing::TempFolder folder;
  testing::GameServerProcess server(folder.path(), testing::kRelaxedLimits);
  std::vector<std::string> options = {"--secret-file", (folder.path() / "secret").string(),
                                      "--list-interval-ms", "50"};
  options.insert(options.end(), relaytest::kRelaxedPendingPeers.begin(),
                 relaytest::kRelaxedPendingPeers.end());
  relaytest::RelayProcess relay(options);
  ASSERT_TRUE(relay.ok()) << relay.Log();

  const auto dir = folder.path() / "host";
  std::filesystem::create_directories(dir);
  onlinetest::ClientProcess host(dir.string(), server.base(), "device-hostile-host", relay.port());
  const std::string account = host.Expect("account [0-9]+");
  ASSERT_FALSE(account.empty());
  const std::string hostId = account.substr(8);
  host.Send("strangers");  // the host has no friends: nobody else belongs in his room
  host.Send("lobby friends");
  ASSERT_FALSE(host.Expect("lobby 0").empty());
  host.Send("create-friends");
  ASSERT_FALSE(host.Expect("master yes").empty());

  RecordingClient stranger(relay.port(), "424242");
  stranger.autoSceneLoad = true;  // it follows the room to the table, as a client would
  stranger.client.SetTicket(engine::net::wire::OnlineTicket::Sign("424242", server.secret()));
  ASSERT_TRUE(relaytest::ConnectToLobby(stranger, "DEV_Friends"));
  ASSERT_TRUE(relaytest::PumpUntil({&stranger}, [&] { return !stranger.lastList.empty(); }));
  ASSERT_TRUE(stranger.client.JoinRoom(stranger.lastList.front().name));
  ASSERT_TRUE(relaytest::PumpUntil({&stranger}, [&] { return stranger.Has("joined"); }));
  // What it says before it is closed reaches no member's chat.
  stranger.client.Call("SendChatRPC", engine::net::CallTarget::Others,
                       {std::string("stranger's line"), std::string("")});
  // It never leaves by itself: the close is the master's.
  ASSERT_TRUE(relaytest::PumpUntil(
      {&stranger}, [&] { return stranger.Has("disconnected:5"); }, std::chrono::seconds(10)))
      << "the stranger is still connected";
  EXPECT_TRUE(stranger.Has("joined"));
  EXPECT_TRUE(HasCall(stranger, "NotifyBlock"));
  for (const char* method :
       {"UpdatePlayerInfoToClientRPC", "SuccessJoinRoomRPC", "AddPlayDataRPC", "SendChatRPC"}) {
    EXPECT_FALSE(HasCall(stranger, method)) << method;
  }
  host.Drain(300);
  EXPECT_EQ(host.Last("roster"), "roster " + hostId + ":0|");
  EXPECT_EQ(host.Last("chat-line 424242"), "");
}

}  // namespace
}  // namespace daifugo::hostile
