/*
 * Picks a computer player's name by strength and index.
 */
#include "services/RoomMember.h"

#include <stdexcept>

namespace daifugo::services {

std::string_view RoomMember::NpcName(int index, DfRule::EnumAI ai) {
  // Keeping the low two bits bounds the index to the four names: 5 reads entry 1.
  const auto at = static_cast<std::size_t>(index & 3);
  switch (ai) {
    case DfRule::EnumAI::Strong:
      return NPC_NAMES_STRONG[at];
    case DfRule::EnumAI::Normal:
      return NPC_NAMES_NORMAL[at];
    case DfRule::EnumAI::Weak:
      return NPC_NAMES_WEAK[at];
  }
  throw std::invalid_argument("ai=" + std::to_string(static_cast<int>(ai)));
}

}  // namespace daifugo::services
