// The rule form from outside: rooms, rankings and game reports carry it as a rule string
// (Base64 of the form); replay logs and rule-set files carry the form's bytes. The first byte
// picks the text (even) or the binary (odd) reader. Reading ends in a rule or a DataError (a failed
// read leaves the record as it was); a rule read writes back to a form that reads to the same rule.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "FuzzSupport.h"
#include "rules/Base64.h"
#include "rules/BinaryReader.h"
#include "rules/BinaryWriter.h"
#include "rules/DataError.h"
#include "rules/DfRule.h"
#include "rules/RateOfSameRule.h"
#include "rules/RuleInfo.h"
#include "rules/RuleString.h"

namespace daifugo::fuzz {
namespace {

void CheckRule(const DfRule& rule) {
  // The current form (version "6") holds every option.
  FUZZ_CHECK(RuleString::Parse(RuleString::Create(rule)) == rule);
  // The backward form (version "5") drops only the shuffle.
  DfRule older = RuleString::Parse(RuleString::Create(rule, RuleFormOptions{true}));
  older.shuffle = rule.shuffle;
  FUZZ_CHECK(older == rule);
  (void)RateOfSameRule::GetRate(rule, DfRule());
}

void FromText(std::string_view text) {
  DfRule rule;
  try {
    rule = RuleString::Parse(text);
  } catch (const DataError&) {
    return;
  }
  CheckRule(rule);
  const RuleInfo info(text, DfRule());
  FUZZ_CHECK(info.rule == rule);
}

void FromBytes(std::span<const uint8_t> bytes) {
  BinaryReader r(bytes);
  DfRule rule;
  rule.kakumei = !rule.kakumei;  // not a default, so an untouched record is recognisable
  const DfRule before = rule;
  try {
    rule.Read(r);
  } catch (const DataError&) {
    FUZZ_CHECK(rule == before);
    return;
  }
  CheckRule(rule);
}

void GenerateSeeds(Seeds& seeds) {
  DfRule changed;
  changed.playerNum = 5;
  changed.kakumei = !changed.kakumei;
  changed.jkNum = DfRule::EnumJkNum::_2;
  changed.shuffle = DfRule::EnumShuffle::Separate3;
  for (const DfRule& rule : {DfRule(), changed}) {
    for (const bool older : {false, true}) {
      seeds.Add(std::string(1, '\0') + RuleString::Create(rule, RuleFormOptions{older}));
      BinaryWriter w;
      w.WriteByte(1);
      rule.Write(w, RuleFormOptions{older});
      seeds.Add(w.bytes());
    }
  }
}

}  // namespace
}  // namespace daifugo::fuzz

DAIFUGO_FUZZ_SEEDS(daifugo::fuzz::GenerateSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace daifugo::fuzz;
  if (size == 0) return 0;
  if (data[0] & 1) {
    FromBytes(std::span<const uint8_t>(data + 1, size - 1));
  } else {
    FromText(AsText(data + 1, size - 1));
  }
  return 0;
}
