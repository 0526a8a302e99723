/*
 * Builds rule records by reading the stored form, and derives the time limit and the leading card
 * from the options.
 */
#include "rules/DfRule.h"

#include <limits>

#include "rules/BinaryReader.h"
#include "rules/BinaryWriter.h"
#include "rules/DfCard.h"

namespace daifugo {

DfRule::DfRule(BinaryReader& r) {
  Read(r);
}

DfRule DfRule::CopyThroughForm(const DfRule& source, RuleFormOptions options) {
  BinaryWriter w;
  source.Write(w, options);
  BinaryReader r(w.bytes());
  return DfRule(r);
}

float DfRule::GetAllottedTime() const {
  // Zero stands for no limit and becomes the largest float; 60 becomes 60.0.
  return allottedTime == 0 ? std::numeric_limits<float>::max() : static_cast<float>(allottedTime);
}

const DfCard* DfRule::GetStartCard() const {
  switch (startType) {
    case EnumStartType::D3:
      return DfCard::D03;
    case EnumStartType::H3:
      return DfCard::H03;
    case EnumStartType::C3:
      return DfCard::C03;
    case EnumStartType::S3:
      return DfCard::S03;
    case EnumStartType::DAIHINMIN:
      break;
  }
  // Reached for DAIHINMIN, so callers must handle null.
  return nullptr;
}

}  // namespace daifugo
