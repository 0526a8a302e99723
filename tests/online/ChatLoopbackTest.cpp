// The room chat between client processes over the real relay, with the word check of the
// local game server: members' lines reach everyone in the server's form, the master's system
// lines, the receiver's own view of a forged sender, a refused text and a nationwide burst.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LoopbackFixture.h"

namespace daifugo::onlinetest {
namespace {

class ChatLoopbackTest : public LoopbackFixture {
 protected:
  ChatLoopbackTest() : LoopbackFixture("device-chat-") {}

  static int Count(const ClientProcess& c, const std::string& prefix) {
    int n = 0;
    for (const std::string& line : c.lines) n += line.rfind(prefix, 0) == 0;
    return n;
  }

  // Reads until `n` lines with the prefix have arrived (bounded).
  static bool WaitCount(ClientProcess& c, const std::string& prefix, int n) {
    for (int i = 0; i < 200 && Count(c, prefix) < n; ++i) c.Drain(50);
    return Count(c, prefix) == n;
  }
};

TEST_F(ChatLoopbackTest, AFriendsRoomSharesLinesAndTheMastersSystemLines) {
  ClientProcess& a = Client("friends");
  a.Send("create-friends");
  ASSERT_FALSE(a.Expect("master yes").empty());
  ClientProcess& b = Client("friends");
  b.Drain(200);
  b.Send("join-listed");
  ASSERT_FALSE(b.Expect("joined yes").empty());
  // The master announces the newcomer to everyone.
  for (ClientProcess* p : {&a, &b}) {
    EXPECT_FALSE(p->Expect("chat-system " + Id(1) + " .*: 参加しました。").empty());
  }

  a.Send("chat   こんにちは  ");
  EXPECT_FALSE(a.Expect("chat-result sent こんにちは").empty());
  for (ClientProcess* p : {&a, &b}) {
    EXPECT_FALSE(p->Expect("chat-line " + Id(0) + " .*: こんにちは").empty()) << p->Last("chat");
  }
  b.Send("chat fuck");
  EXPECT_FALSE(b.Expect("chat-result rejected fuck").empty());

  // A forged name and an overlong text: the receiver names the sender's roster record and
  // cuts the text to 32 units.
  b.Send("forge-chat " + std::string(40, 'x'));
  const std::string forged = a.Expect("chat-line " + Id(1) + " .*: x.*");
  ASSERT_FALSE(forged.empty());
  EXPECT_EQ(forged.find("偽者"), std::string::npos) << forged;
  EXPECT_EQ(forged.substr(forged.find(": ") + 2), std::string(32, 'x'));
  a.Drain(300);
  EXPECT_EQ(Count(a, "chat-line " + Id(0)), 1);
  EXPECT_EQ(Count(a, "chat-line " + Id(1)), 1);  // the refused text went nowhere

  b.Send("leave");
  EXPECT_FALSE(a.Expect("chat-system " + Id(1) + " .*: 退室しました。").empty());
}

TEST_F(ChatLoopbackTest, ANationwideBurstShowsOthersItsFirstFiveLines) {
  ClientProcess& a = Client("zenkoku");
  a.Send("random");
  ASSERT_FALSE(a.Expect("master yes").empty());
  ClientProcess& b = Client("zenkoku");
  b.Send("random");
  ASSERT_FALSE(b.Expect("joined yes").empty());
  for (int i = 0; i < 7; ++i) b.Send("chat よろしく");
  for (int i = 0; i < 7; ++i) ASSERT_FALSE(b.Expect("chat-result sent よろしく").empty());
  const std::string line = "chat-line " + Id(1);
  EXPECT_TRUE(WaitCount(b, line, 7));  // five through the relay, two kept at home
  EXPECT_TRUE(WaitCount(a, line, 5));
  a.Drain(1000);
  EXPECT_EQ(Count(a, line), 5);
}

}  // namespace
}  // namespace daifugo::onlinetest
