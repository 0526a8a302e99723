#include "table/PracticeMember.h"

#include "foundation/ui/UiArt.h"
#include "services/GameServer.h"
#include "services/Services.h"

namespace daifugo::table {

PracticeMember::PracticeMember(std::int32_t seat, std::int32_t userId, DfRule::EnumAI ai)
    : seat_(seat),
      uniqueId_(seat == 0 ? userId : CreateNpcId(seat - 1)),
      name_(seat == 0 ? std::string("あなた") : std::string(NpcName(seat - 1, ai))) {
  if (seat == 0) return;
  icon_ = services::Services::Server().GetIcon(std::to_string(uniqueId_));
  // Without the icon cache the computer player's own picture is taken from the art.
  if (!icon_) icon_ = UiArt::Icon("icon_npc" + std::to_string(seat - 1));
}

void PracticeMember::AddPoint(std::int32_t points) {
  point_ += points;
  change_.Raise();
}

}  // namespace daifugo::table
