#pragma once
// The controller of the "Ranking" scene (tagged "GameController"): opens the ranking window on
// the master the result scene asked for, else on the free-rule ranking. The chooser between
// the free-rule and the event ranking is available to the scene's controls.

#include <optional>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Label.h"
#include "records/RankingData.h"
#include "records/RankingMasterData.h"

namespace daifugo {

class DialogConnecting;
class TemplateCache;
class WindowRanking;
class WindowRankingTop;

class RankingController : public engine::Component {
 public:
  static constexpr std::string_view kSceneName = "Ranking";
  static constexpr std::string_view kTipPeriod =
      "上部のボタンでランキングの期間を切り替えます。タブで友達のランキングと全体のランキングを切り替えます。";
  static constexpr std::string_view kTipTop =
      "ルールごとで分けない「フリールール ランキング」と、ルールごとの「イベントルール ランキング」があります。";

  // The ranking to open first; cleared once used.
  static std::optional<RankingMasterData>& targetMaster();

  engine::Ref<TemplateCache> cache;
  engine::Ref<WindowRanking> windowRanking;
  engine::Ref<WindowRankingTop> windowRankingTop;
  engine::Ref<engine::ui::Label> tips;

  void OpenRanking(RankingData::RuleType ruleType);
  void OpenTop();
  DialogConnecting* dialogConnecting();

  // Builds the scene (registered as "Ranking" by the app).
  static void BuildScene();

 protected:
  void Start() override;

 private:
  void SetTip(std::string_view text);
};

}  // namespace daifugo
