// The rule-set file ("u2vUj43cFGJ1") as it is found on disk: loading never throws; a damaged
// file is reported and gives the five default sets, a sound one is taken whole and saves
// back to bytes that load to the same sets.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "rules/BinaryWriter.h"
#include "rules/RuleSet.h"

namespace daifugo::fuzz {
namespace {

struct FakeFile {
  std::optional<Bytes> bytes;
  std::optional<std::string> loadError;

  RuleSet::Storage Storage() {
    RuleSet::Storage storage;
    storage.load = [this] { return bytes; };
    storage.save = [this](std::span<const uint8_t> saved) {
      bytes = Bytes(saved.begin(), saved.end());
    };
    storage.remove = [this] { bytes.reset(); };
    storage.formOptions = [] { return RuleFormOptions{}; };
    storage.onLoadError = [this](const std::string& message) { loadError = message; };
    return storage;
  }
};

bool SameSets(const RuleSet& a, const RuleSet& b) {
  return a.cursorPos == b.cursorPos && a.setNames == b.setNames && a.rules == b.rules;
}

void GenerateSeeds(Seeds& seeds) {
  RuleSet defaults;
  BinaryWriter plain;
  defaults.Write(plain);
  seeds.Add(plain.bytes());
  RuleSet changed;
  changed.cursorPos = 3;
  changed.setNames[1] = "いつもの";
  changed.rules[3].playerNum = 3;
  changed.rules[3].jkNum = DfRule::EnumJkNum::_0;
  BinaryWriter older;
  changed.Write(older, RuleFormOptions{true});
  seeds.Add(older.bytes());
}

}  // namespace
}  // namespace daifugo::fuzz

DAIFUGO_FUZZ_SEEDS(daifugo::fuzz::GenerateSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace daifugo;
  using namespace daifugo::fuzz;
  FakeFile file;
  file.bytes = Bytes(data, data + size);
  const RuleSet loaded(file.Storage());
  FUZZ_CHECK(loaded.cursorPos >= 0 && loaded.cursorPos < RuleSet::SET_MAX);
  if (file.loadError) {
    FUZZ_CHECK(SameSets(loaded, RuleSet()));
    return 0;
  }
  BinaryWriter w;
  loaded.Write(w);
  FakeFile saved;
  saved.bytes = w.bytes();
  const RuleSet reloaded(saved.Storage());
  FUZZ_CHECK(!saved.loadError);
  FUZZ_CHECK(SameSets(loaded, reloaded));
  return 0;
}
