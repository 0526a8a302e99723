// The client's table of networked calls: a known call from an allowed sender runs its handler;
// an unknown name, a missing sender or a master-only call from another member is refused and
// reported, never fatal; a name declared twice is a programming error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/NetworkedCalls.h"

namespace daifugo::app {
namespace {

constexpr std::int32_t kMaster = 1;
constexpr std::int32_t kOther = 2;

class NetworkedCallsTest : public ::testing::Test {
 protected:
  NetworkedCallsTest() {
    calls.Register("SetResumeData", NetworkedCalls::Sender::MasterOnly,
                   [this](const engine::net::NetCall& c) { ran.push_back(c.method); });
    calls.Register("EnqueuePassRPC", NetworkedCalls::Sender::Anyone,
                   [this](const engine::net::NetCall& c) { ran.push_back(c.method); });
  }
  engine::net::NetCall Call(std::string method, std::int32_t actor, bool member = true) {
    engine::net::NetCall c;
    c.method = std::move(method);
    c.senderActor = actor;
    c.sender = member ? &sender : nullptr;
    return c;
  }

  engine::net::MemberInfo sender;
  std::vector<std::string> ran;
  NetworkedCalls calls{[] { return kMaster; }};
};

TEST_F(NetworkedCallsTest, ChecksTheNameAndTheSenderBeforeTheHandler) {
  struct Case {
    std::string method;
    std::int32_t actor;
    bool member;
    bool runs;
  } cases[] = {
      {"SetResumeData", kMaster, true, true},  {"SetResumeData", kOther, true, false},
      {"EnqueuePassRPC", kOther, true, true},  {"EnqueuePassRPC", kOther, false, false},
      {"NoSuchCallRPC", kMaster, true, false}, {"", kMaster, true, false},
  };
  for (const Case& c : cases) {
    ran.clear();
    EXPECT_EQ(calls.Dispatch(Call(c.method, c.actor, c.member)), c.runs) << c.method;
    EXPECT_EQ(ran.size(), c.runs ? 1u : 0u) << c.method;
  }
}

TEST_F(NetworkedCallsTest, NoMasterRefusesMasterOnlyCallsAndNamesAreUnique) {
  NetworkedCalls noMaster([] { return 0; });
  noMaster.Register("SetResumeData", NetworkedCalls::Sender::MasterOnly, [](const auto&) {});
  EXPECT_FALSE(noMaster.Dispatch(Call("SetResumeData", 0)));
  EXPECT_THROW(calls.Register("EnqueuePassRPC", NetworkedCalls::Sender::Anyone, [](const auto&) {}),
               std::logic_error);
  EXPECT_EQ(calls.Methods(), (std::vector<std::string>{"EnqueuePassRPC", "SetResumeData"}));
}

}  // namespace
}  // namespace daifugo::app
