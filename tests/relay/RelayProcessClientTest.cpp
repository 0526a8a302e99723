// A member running in its own process, beside one in the test process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "RelayHarness.h"

namespace relaytest {
namespace {

using namespace engine::net;

constexpr int kCalls = 200;

// The child: joins the room, sends its numbered calls to all, waits for "Done" from the
// master, leaves. The exit status says how far it got.
int RunMember(std::uint16_t port) {
  RecordingClient member(port, "22");
  if (!ConnectToLobby(member, "L")) return 10;
  if (!member.client.JoinRoom("shared")) return 11;
  if (!PumpUntil({&member}, [&] { return member.Has("joined"); })) return 12;
  for (int i = 0; i < kCalls; ++i) member.client.Call("Seq", CallTarget::All, {i});
  if (!PumpUntil(
          {&member}, [&] { return member.Has("call:Done:11"); }, std::chrono::seconds(20))) {
    return 13;
  }
  const auto own = std::count(member.events.begin(), member.events.end(), "call:Seq:22");
  if (own != kCalls) return 14;
  member.client.LeaveRoom();
  PumpUntil({&member}, [&] { return member.Has("master"); });
  return 0;
}

TEST(RelayProcessClient, AMemberInAnotherProcessTalksThroughTheRelay) {
  RelayProcess relay;
  ASSERT_TRUE(relay.ok()) << relay.Log();
  RecordingClient master(relay.port(), "11");
  ASSERT_TRUE(ConnectToLobby(master, "L"));
  ASSERT_TRUE(master.client.CreateRoom("shared", RoomOptions{}));
  ASSERT_TRUE(PumpUntil({&master}, [&] { return master.Has("joined"); }));

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(RunMember(relay.port()));

  ASSERT_TRUE(PumpUntil(
      {&master}, [&] { return master.calls.size() == kCalls; }, std::chrono::seconds(20)));
  for (int i = 0; i < kCalls; ++i) {
    EXPECT_EQ(master.calls[i].args.at(0), PropertyValue(i));
    const MemberInfo* sender = master.client.FindMember(master.calls[i].senderActor);
    ASSERT_NE(sender, nullptr);
    EXPECT_EQ(sender->nickname, "22");  // stamped by the relay
  }
  EXPECT_TRUE(master.Has("enter:22"));
  ASSERT_TRUE(master.client.Call("Done", CallTarget::Others));
  ASSERT_TRUE(PumpUntil(
      {&master}, [&] { return master.Has("leave:22:master=11"); }, std::chrono::seconds(20)));
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace relaytest
