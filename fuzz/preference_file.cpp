// The preference store's file: PreferenceFile::Decode takes a well-formed file or answers
// nothing; entries decoded encode to a file that decodes to the same bytes again.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/PreferenceFile.h"

namespace daifugo::fuzz {
namespace {

using engine::PreferenceFile;

void AddFile(Seeds& seeds, const PreferenceFile::Map& entries) {
  const std::vector<std::byte> file = PreferenceFile::Encode(entries);
  Bytes bytes;
  for (std::byte b : file) bytes.push_back(static_cast<uint8_t>(b));
  seeds.Add(bytes);
}

void GenerateSeeds(Seeds& seeds) {
  AddFile(seeds, {});
  AddFile(seeds, {{"k1", std::int32_t{-3}}, {"k2", 0.5f}, {"名前", std::string("値")}});
}

}  // namespace
}  // namespace daifugo::fuzz

DAIFUGO_FUZZ_SEEDS(daifugo::fuzz::GenerateSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace daifugo::fuzz;
  const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
  const std::optional<PreferenceFile::Map> entries = PreferenceFile::Decode(bytes);
  if (!entries) return 0;
  // Floats compare by their bytes (a NaN is kept as it was), so the check is on the encoding.
  const std::vector<std::byte> first = PreferenceFile::Encode(*entries);
  const std::optional<PreferenceFile::Map> again = PreferenceFile::Decode(first);
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(PreferenceFile::Encode(*again) == first);
  return 0;
}
