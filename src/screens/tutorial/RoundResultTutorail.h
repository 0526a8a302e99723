#pragma once
// The lesson's round result window: one result row per seat in rank order, with the points
// the round brought, and a Next button that hides the window. The lesson waits for the window
// to go inactive and then destroys it. Nothing is stored or sent.

#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "records/PlayData.h"

namespace daifugo {

class DfGame;
class PlayerViewResult;

class RoundResultTutorail : public engine::Component {
 public:
  static constexpr std::string_view kTemplate = "RoundResultTutorail";
  static constexpr std::string_view kTitle = "ラウンド結果";

  std::vector<engine::Ref<PlayerViewResult>> playerViews;
  PlayData playData;

  // A new record of those members, scored from the finished round.
  void CreatePlayData(const PlayData::Members& playerInfos, const DfGame& game);
  void OnButtonNext();

  static void Build(engine::Object& root);
  static void EnsureRegistered();

 protected:
  void Start() override;

 private:
  void DrawRows();
};

}  // namespace daifugo
