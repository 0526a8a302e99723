#include "table/PracticeMember.h"

#include "foundation/ui/UiArt.h"

namespace daifugo::table {

PracticeMember::PracticeMember(std::int32_t seat, std::int32_t userId)
    : seat_(seat),
      uniqueId_(seat == 0 ? userId : kNpcIdFloor + seat),
      name_(seat == 0 ? "あなた" : "COM" + std::to_string(seat)) {
  if (seat != 0) icon_ = UiArt::Icon("icon_npc" + std::to_string((seat - 1) % 4));
}

void PracticeMember::AddPoint(std::int32_t points) {
  point_ += points;
  change_.Raise();
}

}  // namespace daifugo::table
