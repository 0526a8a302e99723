// Several clients of online play in their own processes against the real relay and the local
// game server on free loopback ports: random joins, the computer fill-in, the ready
// synchronisation, a spectator joining a running game, the master's hand-over, block checks,
// password rooms and forged calls.
#include <gtest/gtest.h>

#include <memory>

#include "LoopbackFixture.h"

namespace daifugo::onlinetest {
namespace {

class LoopbackTest : public LoopbackFixture {
 protected:
  LoopbackTest() : LoopbackFixture("device-online-") {}
};

TEST_F(LoopbackTest, ThreeRandomJoinersShareOneRoomWithAComputerPlayerAndStartTogether) {
  ClientProcess& a = Client("zenkoku");
  a.Send("random");
  ASSERT_FALSE(a.Expect("master yes").empty());
  ClientProcess& b = Client("zenkoku");
  b.Send("random");
  ASSERT_FALSE(b.Expect("joined yes").empty());
  ClientProcess& c = Client("zenkoku");
  c.Send("random");
  ASSERT_FALSE(c.Expect("joined yes").empty());
  a.Send("startgame");
  const std::string roster =
      "roster " + Id(0) + ":0," + Id(1) + ":1," + Id(2) + ":2,npc[0-9]+:3~\\|";
  for (ClientProcess* p : {&a, &b, &c})
    ASSERT_FALSE(p->Expect(roster).empty()) << p->Last("roster");
  EXPECT_EQ(a.Last("roster"), b.Last("roster"));
  EXPECT_EQ(a.Last("roster"), c.Last("roster"));

  for (ClientProcess* p : {&a, &b, &c}) p->Send("ready");
  for (ClientProcess* p : {&a, &b, &c}) {
    EXPECT_FALSE(p->Expect("round 1").empty());
    EXPECT_FALSE(p->Expect("state 2").empty());
  }

  // Between rounds a nationwide newcomer takes the computer player's seat and gets no record.
  a.Send("finishround");
  for (ClientProcess* p : {&b, &c}) EXPECT_FALSE(p->Expect("playdata 1").empty());
  ClientProcess& d = Client("zenkoku");
  d.Send("random");
  ASSERT_FALSE(d.Expect("joined yes").empty());
  EXPECT_FALSE(d.Expect("roster .*" + Id(3) + ":3\\|").empty()) << d.Last("roster");
  d.Drain(300);
  EXPECT_FALSE(d.Saw("playdata .*"));
}

TEST_F(LoopbackTest, AFriendsRoomTakesASpectatorMidGameAndHandsOverWhenTheMasterLeaves) {
  ClientProcess& a = Client("friends");
  a.Send("create-friends");
  ASSERT_FALSE(a.Expect("master yes").empty());
  ClientProcess& b = Client("friends");
  b.Drain(200);  // the lobby's list arrives
  b.Send("join-listed");
  ASSERT_FALSE(b.Expect("joined yes").empty());
  ClientProcess& c = Client("friends");
  c.Drain(200);
  c.Send("join-listed");
  ASSERT_FALSE(c.Expect("joined yes").empty());
  a.Send("startgame");
  for (ClientProcess* p : {&a, &b, &c}) ASSERT_FALSE(p->Expect("roster .*npc.*").empty());
  for (ClientProcess* p : {&a, &b, &c}) p->Send("ready");
  for (ClientProcess* p : {&a, &b, &c}) ASSERT_FALSE(p->Expect("round 1").empty());
  a.Send("finishround");
  b.Send("finishround");
  c.Send("finishround");
  for (ClientProcess* p : {&b, &c}) ASSERT_FALSE(p->Expect("playdata 1").empty());
  for (ClientProcess* p : {&a, &b, &c}) p->Send("ready");
  for (ClientProcess* p : {&a, &b, &c}) ASSERT_FALSE(p->Expect("round 2").empty());

  // A fourth member during round 2: a spectator who gets the roster, the running game and the
  // rounds so far, in that order.
  ClientProcess& d = Client("friends");
  d.Drain(200);
  d.Send("join-listed");
  ASSERT_FALSE(d.Expect("joined yes").empty());
  d.Drain(200);
  const int roster = d.IndexOf("received-roster .*\\|" + Id(3) + ":-1");
  const int resume = d.IndexOf("resume resume-round-2");
  const int record = d.IndexOf("playdata 1");
  EXPECT_GE(roster, 0) << d.Last("roster");
  EXPECT_GT(resume, roster);
  EXPECT_GT(record, resume);
  EXPECT_FALSE(d.Expect("state 2").empty());

  // Forged calls: a spectator's start and a takeover in another member's name are refused.
  d.Send("forge-start 7");
  c.Send("forge-takeover " + Id(3));
  b.Send("forge-roster");
  EXPECT_FALSE(a.Expect("bug .*StartGameWithRoundRPC.*not a seated member").empty());
  EXPECT_FALSE(a.Expect("bug .*ChangeFromAudienceRPC.*not the spectator").empty());
  a.Drain(300);
  c.Drain(100);
  EXPECT_EQ(a.Last("round"), "round 2");
  EXPECT_EQ(d.Last("state"), "state 2");
  EXPECT_EQ(c.Last("roster"), a.Last("roster"));  // the forged empty roster changed nothing

  // Between rounds the master leaves: the next master seats the spectator and everyone left
  // gets its roster.
  for (ClientProcess* p : {&a, &b, &c, &d}) p->Send("finishround");
  for (ClientProcess* p : {&b, &c, &d}) ASSERT_FALSE(p->Expect("playdata 2").empty());
  a.Send("leave");
  ASSERT_FALSE(b.Expect("master yes").empty());
  const std::string handed =
      "roster " + Id(3) + ":0," + Id(1) + ":1," + Id(2) + ":2,npc[0-9]+:3~\\|";
  for (ClientProcess* p : {&b, &c, &d})
    EXPECT_FALSE(p->Expect(handed).empty()) << p->Last("roster");
}

TEST_F(LoopbackTest, ABlockListTurnsANewcomerAway) {
  ClientProcess& a = Client("zenkoku");
  a.Send("random");
  ASSERT_FALSE(a.Expect("master yes").empty());
  // The newcomer blocks the master: it is told so and tries again in a room of its own.
  clients_.push_back(nullptr);
  const auto dir = folder_.path() / "client-blocking";
  std::filesystem::create_directories(dir);
  clients_.back() = std::make_unique<ClientProcess>(dir.string(), server_->base(),
                                                    "device-online-blocking", relay_->port());
  ClientProcess& b = *clients_.back();
  ASSERT_FALSE(b.Expect("account [0-9]+").empty());
  b.Send("block " + Id(0));
  b.Send("lobby zenkoku");
  ASSERT_FALSE(b.Expect("lobby 0").empty());
  b.Drain(200);
  b.Send("random");
  EXPECT_FALSE(b.Expect("blocked .*").empty());
  EXPECT_FALSE(b.Expect("master yes").empty());
  EXPECT_EQ(a.Last("roster"), "roster " + Id(0) + ":0|");
}

TEST_F(LoopbackTest, TheSameWordMeetsInOneRoomAndAnotherWordDoesNot) {
  ClientProcess& a = Client("password");
  a.Send("password sakura");
  ASSERT_FALSE(a.Expect("master yes").empty());
  ClientProcess& b = Client("password");
  b.Drain(200);
  b.Send("password sakura");
  ASSERT_FALSE(b.Expect("joined yes").empty());
  EXPECT_FALSE(b.Expect("roster " + Id(0) + ":0," + Id(1) + ":1\\|").empty()) << b.Last("roster");
  ClientProcess& c = Client("password");
  c.Drain(200);
  c.Send("password momiji");
  ASSERT_FALSE(c.Expect("master yes").empty());
  EXPECT_FALSE(c.Expect("roster " + Id(2) + ":0\\|").empty()) << c.Last("roster");
}

}  // namespace
}  // namespace daifugo::onlinetest
