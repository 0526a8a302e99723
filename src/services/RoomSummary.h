#pragma once
// The current room's description as the table reads it.

#include <cstdint>
#include <string>

#include "rules/DfRule.h"

namespace daifugo::services {

struct RoomSummary {
  DfRule rule;             // the room's rule
  std::string ruleString;  // the Base64 rule form of `rule`
  std::int32_t hostPlayerId = 0;
  std::string roomId;
};

}  // namespace daifugo::services
