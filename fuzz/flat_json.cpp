// The flat JSON object of push data: FlatJson::Read takes one object of text members or
// answers nothing; members read write back to text that reads to the same members.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "FuzzSupport.h"
#include "foundation/FlatJson.h"

namespace daifugo::fuzz {
namespace {

void GenerateSeeds(Seeds& seeds) {
  seeds.Add(FlatJson::Write({{"game_id", "12"},
                             {"player_id", "3"},
                             {"password", "pass"},
                             {"title", "招待\"\\"},
                             {"text", "\u3042\n\t"},
                             {"send_date", "2026-01-02 03:04:05"}}));
  seeds.Add(R"({"a":"\u00e9\ud83d\ude00","b":""})");
}

}  // namespace
}  // namespace daifugo::fuzz

DAIFUGO_FUZZ_SEEDS(daifugo::fuzz::GenerateSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace daifugo;
  using namespace daifugo::fuzz;
  const std::optional<FlatJson::Members> members = FlatJson::Read(AsText(data, size));
  if (!members) return 0;
  FUZZ_CHECK(FlatJson::Read(FlatJson::Write(*members)) == members);
  return 0;
}
