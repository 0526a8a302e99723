// A finishing rank as a medal with the finishing position (bronze digits), or the previous
// round's rank as an iron medal (grey digits); the badge beside it for the top three ranks.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/BitmapFont.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "rules/DfGameRank.h"

namespace daifugo {

class RankMedalView : public engine::Component {
 public:
  std::shared_ptr<engine::BitmapFont> fontBronze;
  std::shared_ptr<engine::BitmapFont> fontGray;
  engine::Ref<engine::Object> medalRoot;
  engine::Ref<engine::ui::Sprite> medalSprite;
  engine::Ref<engine::ui::Label> medalNumber;
  engine::Ref<engine::ui::Sprite> medalRight;

  // NONE hides the medal; outside NONE..DAIHINMIN throws std::invalid_argument("rank=...").
  void SetRank(DfGameRank rank, int playerNum);
  void SetRankZenkai(DfGameRank rankZenkai, int playerNum);
  // The 1-based finishing position of a rank at a table of that size; an impossible pair is
  // written to the bug report and gives rank + 1.
  static int GetRankNumber(DfGameRank rank, int playerNum);

  // The medal's widgets under root (a "Medal" child), fonts from the project's art.
  static RankMedalView& Build(engine::Object& root, float x, float y);

 private:
  void ShowNumber(const std::shared_ptr<engine::BitmapFont>& font, DfGameRank rank, int playerNum);
};

}  // namespace daifugo
