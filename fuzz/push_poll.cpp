// Answers of the push queue's poll at the push stand-in: ParsePollAnswer never throws and
// keeps within its bounds whatever the bytes are.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/sdk/PushClient.h"
#include "wire/ProtocolCodec.h"

namespace daifugo::fuzz {
namespace {

namespace wire = engine::net::wire;
using wire::ProtocolValue;

// The seeds pair a message map holding all six keys with an item that is no map, and add an empty
// array, so mutation starts from a normal answer, a mixed one and one without messages.
void GenerateSeeds(Seeds& seeds) {
  ProtocolValue::Array items;
  items.push_back(
      ProtocolValue::MakeMap({{"game_id", ProtocolValue::Raw("g")},
                              {"player_id", ProtocolValue::Raw("12")},
                              {"password", ProtocolValue::Raw("")},
                              {"title", ProtocolValue::Raw("t")},
                              {"text", ProtocolValue::Raw("招待")},
                              {"send_date", ProtocolValue::Raw("2026-07-03 15:05:00")}}));
  items.push_back(ProtocolValue::Raw("x"));
  seeds.Add(wire::ProtocolCodec::Encode(ProtocolValue::MakeArray(items)));
  seeds.Add(wire::ProtocolCodec::Encode(ProtocolValue::MakeArray()));
}

}  // namespace
}  // namespace daifugo::fuzz

DAIFUGO_FUZZ_SEEDS(daifugo::fuzz::GenerateSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using engine::sdk::PushClient;
  using namespace daifugo::fuzz;
  // There is no try block here: an exception from the parser leaves this function and stops the
  // fuzzer, which is how the never-throws rule is tested.
  const auto maps = PushClient::ParsePollAnswer(AsText(data, size));
  FUZZ_CHECK(maps.size() <= PushClient::kMaxMessagesPerPoll);
  for (const auto& map : maps) {
    FUZZ_CHECK(map.size() <= PushClient::kMaxEntries);
    for (const auto& [key, value] : map) {
      // The limit counts bytes, not characters: the two characters of 招待 count as 6 in UTF-8.
      FUZZ_CHECK(key.size() <= PushClient::kMaxTextBytes &&
                 value.size() <= PushClient::kMaxTextBytes);
    }
  }
  return 0;
}
