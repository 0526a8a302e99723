// The parts the status answer is made of once and shared: tickets signed with a key made
// ready once, and answers with packed blocks among their values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Answer.h"
#include "RelayTicket.h"
#include "wire/OnlineTicket.h"
#include "wire/ProtocolCodec.h"

namespace daifugo::gameserver {
namespace {

using engine::net::wire::ProtocolCodec;

ProtocolValue Raw(const std::string& text) {
  return ProtocolValue::Raw(text);
}

TEST(StatusAnswerPartsTest, TicketsAreTheOnlineTicketsOfEveryKeyLength) {
  // Keys shorter than, as long as and longer than the digest's block.
  for (const std::size_t length : {0, 1, 32, 64, 65, 200}) {
    std::string secret;
    // The letters repeat every 26 bytes, so a key cut short or padded wrongly gives other bytes
    // than the full one.
    for (std::size_t i = 0; i < length; ++i) secret.push_back(static_cast<char>('a' + i % 26));
    // One signer serves all three users: state left over from the first ticket would spoil the
    // second. The reference starts from the secret anew each time.
    const auto sign = RelayTicket::Signer(secret);
    for (const std::int64_t userId : {1LL, 42LL, 2147483647LL}) {
      EXPECT_EQ(sign(userId), engine::net::wire::OnlineTicket::Sign(std::to_string(userId), secret))
          << "key of " << length << " bytes, user " << userId;
    }
  }
}

TEST(StatusAnswerPartsTest, PackedBlocksGiveTheBytesOfTheWholeAnswerEncodedAtOnce) {
  const ProtocolValue list = ProtocolValue::MakeMap({{"0", Raw("first")}, {"1", Raw("second")}});
  const ProtocolValue switches = ProtocolValue::MakeMap({{"a", Raw("1")}});
  const auto time = engine::net::wire::DateTime(std::chrono::milliseconds(1'766'000'000'123));
  struct Case {
    const char* name;
    ProtocolValue switches;
    ProtocolValue backward;
  };
  const std::vector<Case> cases = {
      {"no switches", ProtocolValue::MakeMap(), ProtocolValue::MakeMap()},
      {"switches only", switches, ProtocolValue::MakeMap()},
      {"both", switches, ProtocolValue::MakeMap({{"x", Raw("y")}})},
  };
  // Builds each answer twice: through `Answer`, with the system tail and the list packed
  // beforehand, and as one plain value encoded in a single pass.
  for (const Case& c : cases) {
    Answer answer;
    answer.SetSystem(true, time, Answer::MakeSystemTail(c.switches, c.backward));
    answer.Set("user", Raw("u"));
    answer.SetPacked("list", Answer::Pack(list));
    // Set again after the packed list was added, "user" must take the new value yet stay ahead of
    // "list", as in the expected map below.
    answer.Set("user", Raw("replaced in place"));
    answer.SetResult(1, "");

    ProtocolValue system = ProtocolValue::MakeMap(
        {{"vup_app", Raw("1")},
         {"utc_date", Raw(engine::net::wire::GameServerDate::Format(time, true))}});
    // An empty map leaves its key out of "system" altogether, so the first case expects neither
    // "switch" nor "backward".
    if (!c.switches.map()->empty()) system.Set("switch", c.switches);
    if (!c.backward.map()->empty()) system.Set("backward", c.backward);
    const ProtocolValue whole = ProtocolValue::MakeMap(
        {{"system", system},
         {"user", Raw("replaced in place")},
         {"list", list},
         {"result", ProtocolValue::MakeMap({{"status", Raw("1")}, {"text", Raw("")}})}});
    // Compares bytes, not decoded values, so key order and the entry counts in the map headers
    // have to match too.
    EXPECT_EQ(answer.Pack(), ProtocolCodec::Encode(whole)) << c.name;
    EXPECT_FALSE(answer.HasError()) << c.name;
  }
}

}  // namespace
}  // namespace daifugo::gameserver
