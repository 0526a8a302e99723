// One ranking row of the result screen's nationwide window: the ranking's name, the user's
// rank in it, the points this game gained ("+{0}p") and the ranking total ("{0}p"). Its
// detail button asks whether to go to the ranking screen on that ranking.
#pragma once

#include <string_view>

#include "engine/Component.h"
#include "records/RankingMasterData.h"

namespace engine::ui {
class Label;
}

namespace daifugo {

class RankViewGameResult;

class RankingViewGameResult : public engine::Component {
 public:
  static constexpr std::string_view kQuestion = "ランキング画面に移動します。";

  engine::ui::Label* nameLabel = nullptr;
  engine::ui::Label* pointLabel = nullptr;
  engine::ui::Label* totalLabel = nullptr;
  RankViewGameResult* rankView = nullptr;
  RankingMasterData master;

  void SetRanking(const RankingMasterData& master, int rank, int scoreTotal, int point);
  void OnButtonDetail();
  // The ranking screen on this row's ranking.
  void GoToRanking();

  static RankingViewGameResult* Build(engine::Object& parent, const std::string& name, float y);
};

}  // namespace daifugo
