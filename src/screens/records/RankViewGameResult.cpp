/*
 * Draws a rank by pairing text with a font chosen from the number; Build has to run first, since
 * it supplies the label and both fonts.
 */
#include "screens/records/RankViewGameResult.h"

#include "foundation/ui/UiArt.h"
#include "foundation/ui/UiBuild.h"

namespace daifugo {

std::string RankViewGameResult::Ordinal(int rank) {
  switch (rank) {
    case 1:
      return "st";
    case 2:
      return "nd";
    case 3:
      return "rd";
    default:
      return "th";
  }
}

void RankViewGameResult::SetRank(int rank) {
  engine::ui::Label* text = label.get();
  if (text == nullptr) return;
  // Chosen anew on each call, so a reused label going from 9 to 10 changes from "9th" in the upper
  // font to "10th" in the lower one.
  const std::shared_ptr<engine::BitmapFont>& font = UsesUpperFont(rank) ? fontRank : fontRankLower;
  text->SetBitmapFont(font);
  text->SetText(Text(rank));
}

RankViewGameResult& RankViewGameResult::Build(engine::Object& root, float x, float y) {
  auto* view = root.AddComponent<RankViewGameResult>();
  view->fontRank = UiArt::Font(kFontRank);
  view->fontRankLower = UiArt::Font(kFontRankLower);
  view->label = uibuild::LabelChild(root, "Rank", "", 36, 110, 48, 4, x, y);
  return *view;
}

}  // namespace daifugo
