#pragma once
// A row of the ranking window: a player (card, rank and score), the separator between the top
// rows and the user's own row, or the button that fetches more rows. One part is shown at a
// time; a recycled row cancels the icon it was still waiting for.

#include <functional>

#include "engine/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/PlayerView.h"
#include "records/RankingPlayer.h"
#include "screens/records/RankViewGameResult.h"

namespace daifugo {

class PlayerViewRanking : public PlayerView {
 public:
  static constexpr const char* kTemplate = "PlayerViewRanking";

  engine::Ref<engine::ui::Label> pointLabel;
  engine::Ref<engine::ui::Sprite> back;
  engine::Ref<engine::Object> playerView;
  engine::Ref<engine::Object> recordSeparater;
  engine::Ref<engine::Object> buttonGetMore;
  engine::Ref<RankViewGameResult> rankView;
  std::function<void()> onGetMore;  // the window's get-more

  void SetPlayer(const RankingPlayer& player);
  void SetSeparator();
  void SetMore();
  void SetRank(int rank);
  void SetVisible(bool visible);

  // The row's tree on a root, and its registration as "PlayerViewRanking".
  static void Build(engine::Object& root);
  static void RegisterTemplate();

 private:
  // Shows one of the three parts and hides the other two.
  void ShowPart(engine::Object* part);
};

}  // namespace daifugo
