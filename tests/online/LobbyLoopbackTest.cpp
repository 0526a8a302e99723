// The "Lobby" scene in client processes against the real relay and game server: the
// nationwide leave-it-to-me start, a friends room open to one chosen friend (and to its host
// coming back under that friend as master), password rooms met by a shared word with a
// duplicate refused, and practice, which needs no relay.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "ClientProcess.h"
#include "LoopbackFixture.h"
#include "gameserver/GameServerProcess.h"
#include "relay/RelayHarness.h"

namespace daifugo::onlinetest {
namespace {

// A UDP port on loopback that stands where a relay would and only counts what arrives.
class QuietPort {
 public:
  QuietPort() : fd_(::socket(AF_INET, SOCK_DGRAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      port_ = ntohs(address.sin_port);
    }
  }
  ~QuietPort() { ::close(fd_); }
  QuietPort(const QuietPort&) = delete;
  QuietPort& operator=(const QuietPort&) = delete;

  std::uint16_t port() const { return port_; }
  int Datagrams() {
    char buffer[2048];
    pollfd p{fd_, POLLIN, 0};
    while (::poll(&p, 1, 0) > 0 && ::recv(fd_, buffer, sizeof buffer, 0) >= 0) ++received_;
    return received_;
  }

 private:
  int fd_;
  std::uint16_t port_ = 0;
  int received_ = 0;
};

class LobbyLoopbackTest : public LoopbackFixture {
 protected:
  LobbyLoopbackTest() : LoopbackFixture("device-lobby-") {}

  // A client with an account, not yet in any lobby; its relay is the real one unless told.
  ClientProcess& Client(std::uint16_t relayPort = 0) { return Started(relayPort); }

  // The host, with these friends, makes a friends room for the first client's account only
  // and is its master.
  void CreateRoomForFirst(ClientProcess& host, const std::string& friends) {
    host.Send("friends " + friends);
    host.Send("scene-lobby friends");
    ASSERT_FALSE(host.Expect("ready yes").empty());
    host.Send("ui create-room");
    host.Drain(200);
    host.Send("ui select " + Id(1));
    EXPECT_FALSE(host.Expect("selected 1").empty());
    host.Send("ui next");
    EXPECT_FALSE(host.Expect("header .*の部屋.*を作成します。.*").empty()) << host.Last("header");
    host.Send("ui start");
    ASSERT_FALSE(host.Expect("master yes").empty());
  }
  // The client joins the one friends room its lobby lists.
  void JoinTheListedRoom(ClientProcess& client) {
    ASSERT_FALSE(client.Expect("lists 1 0").empty()) << client.Last("lists");
    client.Send("ui join-room");
    client.Send("ui start");
    ASSERT_FALSE(client.Expect("joined yes").empty());
  }
};

TEST_F(LobbyLoopbackTest, LeaveItToMeInAnEmptyLobbyCreatesARoomTheNextOneJoins) {
  ClientProcess& a = Client();
  a.Send("scene-lobby zenkoku");
  ASSERT_FALSE(a.Expect("header 全国対戦では.*0人が接続中です。").empty()) << a.Last("header");
  ASSERT_FALSE(a.Expect("ready yes").empty());
  a.Send("ui omakase");
  EXPECT_FALSE(a.Expect("header 条件の部屋は見つかりませんでした。.*").empty());
  a.Send("ui start");
  ASSERT_FALSE(a.Expect("master yes").empty());

  ClientProcess& b = Client();
  b.Send("scene-lobby zenkoku");
  ASSERT_FALSE(b.Expect("ready yes").empty());
  ASSERT_FALSE(b.Expect("lists 0 1").empty()) << b.Last("lists");
  b.Send("ui omakase");
  EXPECT_FALSE(b.Expect("header このルールに参加します。  1人が接続中です。.*").empty())
      << b.Last("header");
  b.Send("ui start");
  ASSERT_FALSE(b.Expect("joined yes").empty());
  EXPECT_FALSE(b.Expect("roster " + Id(0) + ":0," + Id(1) + ":1\\|").empty()) << b.Last("roster");
}

TEST_F(LobbyLoopbackTest, AFriendsRoomOpenToOneChosenFriendIsSeenAndJoinedByThatOneOnly) {
  ClientProcess& a = Client();
  ClientProcess& b = Client();
  ClientProcess& c = Client();
  ASSERT_NO_FATAL_FAILURE(CreateRoomForFirst(a, Id(1) + " " + Id(2)));

  for (ClientProcess* p : {&b, &c}) {
    p->Send("friends " + Id(0));
    p->Send("scene-lobby friends");
    ASSERT_FALSE(p->Expect("header 友達と対戦では.*").empty());
    ASSERT_FALSE(p->Expect("ready yes").empty());
  }
  ASSERT_NO_FATAL_FAILURE(JoinTheListedRoom(b));
  c.Drain(500);
  EXPECT_EQ(c.Last("lists"), "lists 0 0");
}

// The host made the room for one chosen friend, who joined; the host left, so the friend is
// master now, and the host comes back from the lobby's list. The friend's client lets him in:
// the room is his, whoever holds its master's role.
TEST_F(LobbyLoopbackTest, TheHostOfARoomForAChosenFriendReentersItFromTheListUnderTheFriend) {
  ClientProcess& a = Client();
  ClientProcess& b = Client();
  // Two friends, one chosen: the room lists its allowed ids.
  ASSERT_NO_FATAL_FAILURE(CreateRoomForFirst(a, Id(1) + " 999999"));
  b.Send("friends " + Id(0));
  b.Send("scene-lobby friends");
  ASSERT_FALSE(b.Expect("ready yes").empty());
  ASSERT_NO_FATAL_FAILURE(JoinTheListedRoom(b));

  // The game is on, its free seats the computer's.
  a.Send("startgame");
  ASSERT_FALSE(b.Expect("roster .*npc.*").empty()) << b.Last("roster");
  b.lines.clear();
  a.Send("leave");
  ASSERT_FALSE(a.Expect("left").empty());
  ASSERT_FALSE(b.Expect("master yes").empty());
  // From here on only what the way back brings.
  a.lines.clear();
  a.Send("scene-lobby friends");
  ASSERT_FALSE(a.Expect("ready yes").empty());
  ASSERT_NO_FATAL_FAILURE(JoinTheListedRoom(a));
  // Seated and online again in the friend's roster.
  const auto holdsHost = [&] {
    static constexpr std::string_view kPrefix = "roster ";
    const std::string roster = b.Last("roster");
    const std::string seated = Id(0) + ":";
    for (std::size_t at = roster.find(seated); at != std::string::npos;
         at = roster.find(seated, at + 1)) {
      const bool whole = at == kPrefix.size() || roster[at - 1] == ',';
      const std::size_t end = roster.find_first_of(",|", at);
      if (whole && end != std::string::npos && roster[end - 1] != '~') return true;
    }
    return false;
  };
  for (int i = 0; i < 100 && !holdsHost(); ++i) b.Drain(100);
  EXPECT_TRUE(holdsHost()) << b.Last("roster");
  a.Drain(1000);
  EXPECT_EQ(a.Last("blocked"), "");
  EXPECT_EQ(a.Last("error-ingame"), "");
}

TEST_F(LobbyLoopbackTest, TwoMeetByAPasswordAndAThirdsCreateIsRefusedAsADuplicate) {
  ClientProcess& c = Client();
  c.Send("scene-lobby password");
  ASSERT_FALSE(c.Expect("header 同じ合言葉を入力したプレイヤーが.*").empty());
  ASSERT_FALSE(c.Expect("ready yes").empty());
  c.Send("ui password umi");
  ASSERT_FALSE(c.Expect("password-create").empty());

  ClientProcess& a = Client();
  a.Send("scene-lobby password");
  ASSERT_FALSE(a.Expect("ready yes").empty());
  a.Send("ui password umi");
  ASSERT_FALSE(a.Expect("password-create").empty());
  a.Send("ui yes");
  a.Send("ui start");
  ASSERT_FALSE(a.Expect("master yes").empty());

  ClientProcess& b = Client();
  b.Send("scene-lobby password");
  ASSERT_FALSE(b.Expect("ready yes").empty());
  b.Drain(300);  // a stranger's password room is in the lobby's cache, not in the room list
  b.Send("ui password umi");
  ASSERT_FALSE(b.Expect("password-found").empty());
  b.Send("ui found-next");
  EXPECT_FALSE(b.Expect("header 合言葉.*「umi」.*人が接続中に参加します。.*").empty())
      << b.Last("header");
  b.Send("ui start");
  ASSERT_FALSE(b.Expect("joined yes").empty());

  c.Drain(300);
  c.Send("ui yes");
  c.Send("ui start");
  EXPECT_FALSE(c.Expect("dialog すでに同じ合言葉の.*").empty()) << c.Last("dialog");
  EXPECT_FALSE(c.Saw("master yes"));
}

TEST_F(LobbyLoopbackTest, PracticeStartsASecondAfterTheTapWithoutAWordToTheRelay) {
  QuietPort relay;
  ASSERT_NE(relay.port(), 0);
  ClientProcess& c = Client(relay.port());
  c.Send("pace");  // frames at real time, so the wait is a real second
  c.Send("scene-lobby practice");
  ASSERT_FALSE(c.Expect("header 「一人で練習」では.*").empty()) << c.Last("header");
  const auto tapped = std::chrono::steady_clock::now();
  c.Send("ui start");
  ASSERT_FALSE(c.Expect("joined yes").empty());
  EXPECT_GE(std::chrono::steady_clock::now() - tapped, std::chrono::milliseconds(900));
  EXPECT_EQ(relay.Datagrams(), 0);
}

}  // namespace
}  // namespace daifugo::onlinetest
