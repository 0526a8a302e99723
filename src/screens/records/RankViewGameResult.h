#pragma once
// A rank as a number with its English ordinal ending ("1st", "12th") in the rank fonts: the
// upper font below 10, the lower font from 10 on. Shared by the result rows and the ranking
// screen's rows.

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/BitmapFont.h"
#include "engine/ui/Label.h"

namespace daifugo {

class RankViewGameResult : public engine::Component {
 public:
  static constexpr const char* kFontRank = "font_rank";
  static constexpr const char* kFontRankLower = "font_rank_lower";

  std::shared_ptr<engine::BitmapFont> fontRank;
  std::shared_ptr<engine::BitmapFont> fontRankLower;
  engine::Ref<engine::ui::Label> label;

  void SetRank(int rank);
  // "st", "nd", "rd" for 1, 2, 3; "th" for every other value (11 and 21 too).
  static std::string Ordinal(int rank);
  // The rank's text: the number and its ending.
  static std::string Text(int rank) { return std::to_string(rank) + Ordinal(rank); }
  // Whether a rank is drawn in the upper font.
  static bool UsesUpperFont(int rank) { return rank < 10; }

  // The rank's label under root, its fonts from the project's art.
  static RankViewGameResult& Build(engine::Object& root, float x, float y);
};

}  // namespace daifugo
