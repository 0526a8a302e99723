/*
 * Turns a rule into text and back by passing its binary form through Base64, so both directions
 * depend on DfRule reading what it writes.
 */
#include "rules/RuleString.h"

#include "rules/Base64.h"
#include "rules/BinaryReader.h"
#include "rules/BinaryWriter.h"

namespace daifugo {

std::string RuleString::Create(const DfRule& rule, RuleFormOptions options) {
  BinaryWriter w;
  rule.Write(w, options);
  return Base64::Encode(w.bytes());
}

DfRule RuleString::Parse(std::string_view ruleString) {
  const std::vector<uint8_t> bytes = Base64::Decode(ruleString);
  BinaryReader r(bytes);
  return DfRule(r);
}

}  // namespace daifugo
