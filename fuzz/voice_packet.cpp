// Voice packets from other members: the decoder takes a packet of one 20 ms frame or refuses
// it, never crashes, and concealment after any input still gives a whole frame.
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzSupport.h"
#include "engine/sdk/VoiceCodec.h"
#include "engine/sdk/VoiceToneSource.h"

namespace daifugo::fuzz {
namespace {

using engine::sdk::VoiceCodec;

void GenerateSeeds(Seeds& seeds) {
  engine::sdk::VoiceToneSource tone;
  VoiceCodec::Encoder encoder;
  for (int i = 0; i < 4; ++i) seeds.Add(encoder.Encode(tone.NextFrame()));
}

}  // namespace
}  // namespace daifugo::fuzz

DAIFUGO_FUZZ_SEEDS(daifugo::fuzz::GenerateSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static daifugo::fuzz::VoiceCodec::Decoder decoder;
  const auto pcm = decoder.Decode(std::span<const uint8_t>(data, size));
  using daifugo::fuzz::VoiceCodec;
  if (pcm) FUZZ_CHECK(VoiceCodec::Peak(*pcm) <= 1.0f);
  FUZZ_CHECK(decoder.Conceal().size() == VoiceCodec::kFrameSamples);
  return 0;
}
