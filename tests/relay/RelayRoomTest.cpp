// Properties, master hand-over, calls and scene synchronisation through the real relay.
#include <gtest/gtest.h>

#include <algorithm>

#include "RelayHarness.h"
#include "wire/WireLimits.h"

namespace relaytest {
namespace {

using namespace engine::net;

// Three members in one room: "1" created it (master), then "2" and "3" joined.
class RelayRoomTest : public ::testing::Test {
 protected:
  // Created in SetUp rather than in a constructor, where the virtual RelayArgs() would not reach a
  // derived fixture. Declared before the clients, so it is destroyed after them.
  std::unique_ptr<RelayProcess> relay;
  std::unique_ptr<RecordingClient> a, b, c;
  // Does not own its clients. It decides who is pumped: tests add local clients to it, or drop one
  // to make it fall silent.
  std::vector<RecordingClient*> all;

  // Derived fixtures override this to start the relay with other options; SetUp reads it once.
  virtual std::vector<std::string> RelayArgs() { return {}; }
  // The number of ports the clients spread over; it has to agree with any "--port-count" in
  // RelayArgs().
  virtual std::uint16_t PortCount() { return 1; }

  void SetUp() override {
    relay = std::make_unique<RelayProcess>(RelayArgs());
    ASSERT_TRUE(relay->ok()) << relay->Log();
    a = std::make_unique<RecordingClient>(relay->port(), "1");
    b = std::make_unique<RecordingClient>(relay->port(), "2");
    c = std::make_unique<RecordingClient>(relay->port(), "3");
    all = {a.get(), b.get(), c.get()};
    for (auto* x : all) {
      NetSettings settings = x->client.settings();
      settings.portCount = PortCount();
      // Has to come before connecting, since the client picks its port from this count.
      x->client.SetSettings(settings);
    }
    b->client.SetLocalProperties({{"0", std::string("Bee")}, {"4", false}});
    for (auto* x : all) ASSERT_TRUE(ConnectToLobby(*x, "L"));
    RoomOptions options;
    options.properties = {{"0", std::string("rule")}};
    options.lobbyKeys = {"0"};
    ASSERT_TRUE(a->client.CreateRoom("room", options));
    // Each join is awaited before the next begins, which fixes the member order: a first, then b,
    // then c. Tests on hand-over and member positions rely on it.
    ASSERT_TRUE(Pump([&] { return a->Has("joined"); }));
    ASSERT_TRUE(b->client.JoinRoom("room"));
    ASSERT_TRUE(Pump([&] { return b->Has("joined"); }));
    ASSERT_TRUE(c->client.JoinRoom("room"));
    // a and b must have seen "3" enter before the events are cleared; a late "enter:3" would upset
    // the tests that compare whole event lists.
    ASSERT_TRUE(Pump([&] { return c->Has("joined") && a->Has("enter:3") && b->Has("enter:3"); }));
    for (auto* x : all) x->Clear();
  }

  bool Pump(const std::function<bool()>& done,
            std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    return PumpUntil(all, done, timeout);
  }

  // Two members send 500 calls each as fast as they can: each sender's calls arrive in order,
  // and every member sees the same interleaving.
  void ExpectOneRoomOrder() {
    // The ASSERTs below leave only this helper, not the calling test, so callers make it their
    // last statement.
    constexpr int kPerSender = 500;
    for (int i = 0; i < kPerSender; ++i) {
      ASSERT_TRUE(a->client.Call("Seq", CallTarget::All, {i}));
      ASSERT_TRUE(b->client.Call("Seq", CallTarget::All, {i}));
      // Services all clients at i = 0, 50, ... 450, so that traffic flows during the burst instead
      // of piling up until the end.
      if (i % 50 == 0) {
        for (auto* x : all) x->client.Service();
      }
    }
    ASSERT_TRUE(Pump(
        [&] {
          // CallTarget::All includes the sender, so each of the three clients ends up with 2 * 500
          // = 1000 calls.
          return std::all_of(all.begin(), all.end(),
                             [](auto* x) { return x->calls.size() == 2 * kPerSender; });
        },
        std::chrono::seconds(20)));
    for (auto* x : all) {
      std::map<std::int32_t, int> next;
      for (const auto& call : x->calls) {
        // A sender's counter starts at 0 on first use and rises with each of its calls, so a lost,
        // doubled or swapped call shows as a mismatch.
        EXPECT_EQ(std::get<std::int32_t>(call.args.at(0)), next[call.senderActor]++);
      }
    }
    // Every member saw the same interleaving.
    auto order = [](RecordingClient* x) {
      // Senders alone are enough: each sender's own order was checked above, so the sequence of
      // senders settles the order of all calls.
      std::vector<std::int32_t> senders;
      for (const auto& call : x->calls) senders.push_back(call.senderActor);
      return senders;
    };
    EXPECT_EQ(order(a.get()), order(b.get()));
    EXPECT_EQ(order(b.get()), order(c.get()));
  }
};

TEST_F(RelayRoomTest, MembersSeeEachOtherInJoinOrderWithTheirProperties) {
  const NetRoom* room = c->client.room();
  ASSERT_NE(room, nullptr);
  ASSERT_EQ(room->members.size(), 3u);
  EXPECT_EQ(room->members[0].nickname, "1");
  EXPECT_EQ(room->members[1].nickname, "2");
  EXPECT_EQ(room->members[2].nickname, "3");
  // Set before connecting, the properties travelled with the connection and the join.
  EXPECT_EQ(room->members[1].properties.at("0"), PropertyValue(std::string("Bee")));
  EXPECT_EQ(room->info.masterActor, room->members[0].actor);
  EXPECT_EQ(c->client.localActor(), room->members[2].actor);
}

TEST_F(RelayRoomTest, TypedPropertiesMergeAndReachEveryMemberIncludingTheSetter) {
  const PropertyTable changes{
      {"1", 42}, {"2", true}, {"3", std::string("text")}, {"b", Bytes{0, 1, 255}}};
  // Refused in the client, through the return value; no failure event is involved.
  EXPECT_FALSE(b->client.SetRoomProperties(changes));  // not the master
  ASSERT_TRUE(a->client.SetRoomProperties(changes));
  ASSERT_TRUE(Pump([&] {
    // The number counts the changed keys, 4, not the 5 that the merged table holds.
    return std::all_of(all.begin(), all.end(), [](auto* x) { return x->Has("roomProps:4"); });
  }));
  for (auto* x : all) {
    const auto& props = x->client.room()->info.properties;
    EXPECT_EQ(props.size(), 5u);  // merged with "0"
    EXPECT_EQ(props.at("1"), PropertyValue(42));
    EXPECT_EQ(props.at("b"), PropertyValue(Bytes{0, 1, 255}));
  }

  ASSERT_TRUE(b->client.SetLocalProperties({{"4", true}}));
  ASSERT_TRUE(Pump([&] {
    // The text gives the member's nickname, "2", and then the number of changed keys, 1.
    return std::all_of(all.begin(), all.end(), [](auto* x) { return x->Has("memberProps:2:1"); });
  }));
  const MemberInfo* seen = a->client.FindMember(b->client.localActor());
  EXPECT_EQ(seen->properties.at("4"), PropertyValue(true));
  EXPECT_EQ(seen->properties.at("0"), PropertyValue(std::string("Bee")));  // merged, kept
}

TEST_F(RelayRoomTest, OversizedPropertyTablesAreRefused) {
  PropertyTable many;
  // Forty small entries make the table too long; the second table has one entry, but its value is
  // 9000 bytes.
  for (int i = 0; i < 40; ++i) many[std::to_string(i) + "k"] = i;
  EXPECT_FALSE(a->client.SetRoomProperties(many));  // checked before sending
  EXPECT_FALSE(a->client.SetRoomProperties({{"x", std::string(9000, 'x')}}));
}

TEST_F(RelayRoomTest, MasterLeavingHandsOverToTheLowestActorBeforeMemberLeft) {
  ASSERT_TRUE(a->client.LeaveRoom());
  ASSERT_TRUE(Pump([&] { return b->Has("masterSwitched:2") && c->Has("masterSwitched:2"); }));
  for (auto* x : {b.get(), c.get()}) {
    // The leave event already names "2" as master, so the hand-over is in effect before the switch
    // itself is notified.
    EXPECT_EQ(x->events, (std::vector<std::string>{"leave:1:master=2", "masterSwitched:2"}));
  }
  EXPECT_TRUE(b->client.IsMasterClient());
  EXPECT_FALSE(c->client.IsMasterClient());
  // The leaver is never told that it left.
  EXPECT_EQ(a->events, (std::vector<std::string>{"leftRoom", "master"}));
}

TEST_F(RelayRoomTest, NonMasterLeavingKeepsTheMaster) {
  ASSERT_TRUE(b->client.LeaveRoom());
  ASSERT_TRUE(Pump([&] { return a->Has("leave:2:master=1") && c->Has("leave:2:master=1"); }));
  EXPECT_FALSE(c->Has("masterSwitched:1"));
}

TEST_F(RelayRoomTest, OnlyTheMasterMayCloseAnotherMembersConnection) {
  // Unlike SetRoomProperties, the client sends this for a non-master too, and the refusal comes
  // back as an event.
  ASSERT_TRUE(c->client.CloseConnection(b->client.localActor()));
  ASSERT_TRUE(Pump([&] { return c->Has("failed:12:7"); }));  // CloseMember, NotMaster
  EXPECT_TRUE(b->client.InRoom());

  ASSERT_TRUE(a->client.CloseConnection(b->client.localActor()));
  // The closed member learns the cause, while the others see an ordinary leave.
  ASSERT_TRUE(Pump([&] { return b->Has("disconnected:5") && c->Has("leave:2:master=1"); }));
  EXPECT_EQ(b->client.lastDisconnectCause(), DisconnectCause::ClosedByMaster);
  EXPECT_FALSE(b->client.IsConnected());
}

TEST_F(RelayRoomTest, CallsOfEveryTargetArriveOnceStampedWithTheSender) {
  const CallArgs args{7, true, std::string("s"), Bytes{1, 2}};
  ASSERT_TRUE(a->client.Call("ToAll", CallTarget::All, args));
  ASSERT_TRUE(b->client.Call("ToOthers", CallTarget::Others));
  ASSERT_TRUE(c->client.Call("ToMaster", CallTarget::Master, {5}));
  ASSERT_TRUE(c->client.Call("ToActor", CallTarget::Actor, {}, b->client.localActor()));
  // c's last call, sent to all: once it is in, c's earlier calls have been delivered as well.
  ASSERT_TRUE(c->client.Call("Marker", CallTarget::All));
  ASSERT_TRUE(Pump([&] {
    return std::all_of(all.begin(), all.end(), [](auto* x) { return x->Has("call:Marker:3"); });
  }));
  // Whole lists are compared, so a doubled call or one sent to the wrong member fails. b does not
  // get its own "ToOthers", and c gets neither "ToMaster" nor "ToActor".
  EXPECT_EQ(a->events, (std::vector<std::string>{"call:ToAll:1", "call:ToOthers:2",
                                                 "call:ToMaster:3", "call:Marker:3"}));
  EXPECT_EQ(b->events,
            (std::vector<std::string>{"call:ToAll:1", "call:ToActor:3", "call:Marker:3"}));
  EXPECT_EQ(c->events,
            (std::vector<std::string>{"call:ToAll:1", "call:ToOthers:2", "call:Marker:3"}));
  EXPECT_EQ(b->calls.front().args, args);
  EXPECT_EQ(b->calls.front().senderActor, a->client.localActor());
}

TEST_F(RelayRoomTest, AThousandCallsKeepPerSenderOrderAndOneRoomOrder) {
  ExpectOneRoomOrder();
}

TEST_F(RelayRoomTest, SceneLoadPausesDeliveryUntilTheSceneIsLoaded) {
  EXPECT_FALSE(b->client.LoadScene("Game"));  // only the master sets the room's scene
  ASSERT_TRUE(a->client.LoadScene("Game"));
  ASSERT_TRUE(a->client.Call("AfterLoad", CallTarget::All));
  ASSERT_TRUE(Pump([&] { return a->Has("scene:Game") && b->Has("scene:Game"); }));
  // The condition never holds, so this pumps for the full 100 ms; its result is of no interest.
  Pump([&] { return false; }, std::chrono::milliseconds(100));  // give the call time to arrive
  EXPECT_TRUE(b->client.IsMessageQueuePaused());
  EXPECT_FALSE(b->Has("call:AfterLoad:1"));
  EXPECT_FALSE(a->Has("call:AfterLoad:1"));
  // The master's own queue is paused as well, so both clients have to report the scene before the
  // held call comes through.
  b->client.NotifySceneLoaded();
  a->client.NotifySceneLoaded();
  ASSERT_TRUE(Pump([&] { return b->Has("call:AfterLoad:1") && a->Has("call:AfterLoad:1"); }));
  EXPECT_FALSE(b->client.IsMessageQueuePaused());

  // A later joiner loads the room's scene right after joining.
  RecordingClient late(relay->port(), "9");
  // Puts the local client among those pumped; it is taken out again at the end, because the vector
  // outlives it.
  all.push_back(&late);
  ASSERT_TRUE(ConnectToLobby(late, "L"));
  ASSERT_TRUE(late.client.JoinRoom("room"));
  ASSERT_TRUE(Pump([&] { return late.Has("scene:Game"); }));
  EXPECT_EQ(late.events.back(), "scene:Game");
  EXPECT_EQ(*(late.events.end() - 2), "joined");
  EXPECT_TRUE(late.client.IsMessageQueuePaused());
  all.pop_back();
}

TEST_F(RelayRoomTest, ASecondConnectionOfTheSameUserIsAdmittedBesideTheFirst) {
  RecordingClient twin(relay->port(), "2");
  all.push_back(&twin);
  ASSERT_TRUE(ConnectToLobby(twin, "L"));
  ASSERT_TRUE(twin.client.JoinRoom("room"));
  // SetUp cleared the "enter:2" of b, so this one can only be the twin's.
  ASSERT_TRUE(Pump([&] { return twin.Has("joined") && a->Has("enter:2"); }));
  // No takeover: the first session stays, and the master sees the id twice (its conflict path).
  EXPECT_TRUE(b->client.InRoom());
  const auto& members = a->client.room()->members;
  EXPECT_EQ(std::count_if(members.begin(), members.end(),
                          [](const MemberInfo& m) { return m.nickname == "2"; }),
            2);
  all.pop_back();
}

TEST_F(RelayRoomTest, VoiceReachesTheRoomsOtherMembersOnlyStampedWithTheSender) {
  RecordingClient outsider(relay->port(), "4");
  ASSERT_TRUE(ConnectToLobby(outsider, "L"));
  // Same lobby but another room, so a frame reaching this client would have crossed between rooms.
  ASSERT_TRUE(outsider.client.CreateRoom("other", RoomOptions{}));
  all.push_back(&outsider);
  ASSERT_TRUE(Pump([&] { return outsider.Has("joined"); }));
  const wire::Bytes opus{1, 2, 3};
  ASSERT_TRUE(a->client.SendVoice(7, opus));
  ASSERT_TRUE(Pump([&] { return b->voice.size() == 1 && c->voice.size() == 1; }));
  for (auto* x : {b.get(), c.get()}) {
    EXPECT_EQ(x->voice[0].sender, "1");
    EXPECT_EQ(x->voice[0].sequence, 7u);
    EXPECT_EQ(x->voice[0].opus, opus);
  }
  // A call sent after the frame has arrived everywhere: nothing else was on its way.
  ASSERT_TRUE(a->client.Call("Mark", CallTarget::All));
  ASSERT_TRUE(Pump([&] { return a->Has("call:Mark:1") && outsider.client.InRoom(); }));
  EXPECT_TRUE(a->voice.empty());
  EXPECT_TRUE(outsider.voice.empty());
  all.pop_back();
}

TEST_F(RelayRoomTest, VoiceBeyondItsBudgetIsDroppedWithoutClosingTheSender) {
  constexpr std::uint32_t kFrames = 300;
  // Sent in one burst with no pumping in between. The true result means that the client took the
  // frame, not that the relay passed it on.
  for (std::uint32_t i = 0; i < kFrames; ++i) ASSERT_TRUE(a->client.SendVoice(i, {{9}}));
  ASSERT_TRUE(a->client.Call("After", CallTarget::All));
  ASSERT_TRUE(Pump([&] { return b->Has("call:After:1"); }));
  // Frames still on their way get time to arrive before they are counted.
  PumpUntil(
      all, [] { return false; }, std::chrono::milliseconds(100));
  EXPECT_GT(b->voice.size(), 0u);
  // Fewer than 300 / 4 = 75 frames may come through, yet at least one must: the budget thins the
  // burst and does not block voice.
  EXPECT_LT(b->voice.size(), kFrames / 4);
  EXPECT_TRUE(a->client.InRoom());
  EXPECT_TRUE(a->client.IsConnected());
}

TEST_F(RelayRoomTest, VoiceIsNotSentOutsideARoomNorBeyondOneOpusPacket) {
  // One byte over the limit; the next line tries an empty frame, which is refused as well.
  EXPECT_FALSE(a->client.SendVoice(1, wire::Bytes(wire::WireLimits::kMaxVoiceFrameBytes + 1)));
  EXPECT_FALSE(a->client.SendVoice(1, {}));
  ASSERT_TRUE(a->client.LeaveRoom());
  ASSERT_TRUE(Pump([&] { return a->Has("leftRoom"); }));
  EXPECT_FALSE(a->client.SendVoice(1, {{1}}));
}

class RelayTimeoutTest : public RelayRoomTest {
 protected:
  // A short timeout, so that the relay gives up a silent peer well within the test's 10 second
  // wait.
  std::vector<std::string> RelayArgs() override { return {"--peer-timeout-ms", "600"}; }
};

TEST_F(RelayTimeoutTest, MasterLostByTimeoutHandsOverInTheSameOrder) {
  // a stays alive but is no longer pumped. It sends neither a leave nor a disconnect, so only the
  // timeout can remove it.
  all = {b.get(), c.get()};  // "1" stops answering
  ASSERT_TRUE(Pump([&] { return b->Has("masterSwitched:2") && c->Has("masterSwitched:2"); },
                   std::chrono::seconds(10)));
  EXPECT_EQ(c->events, (std::vector<std::string>{"leave:1:master=2", "masterSwitched:2"}));
  EXPECT_TRUE(b->client.IsMasterClient());
}

// The three members come in on different ports and follow the room to its port, where one
// thread of the relay takes all of their calls.
class RelayRoomOnPortsTest : public RelayRoomTest {
 protected:
  std::vector<std::string> RelayArgs() override { return {"--port-count", "4"}; }
  // By the user id hash in RelayRoomPortTest.cpp, taken modulo 4, "1", "2" and "3" fall on port
  // indexes 0, 1 and 2, so no two members start on the same port.
  std::uint16_t PortCount() override { return 4; }
};

TEST_F(RelayRoomOnPortsTest, CallsFromSeveralPortsKeepPerSenderOrderAndOneRoomOrder) {
  ExpectOneRoomOrder();
}

}  // namespace
}  // namespace relaytest
