#pragma once
// The controller of the "GameResult" scene (tagged "GameController"): after a nationwide game
// first the nationwide window with the rankings the game reported to, then the players window
// with every player's total and rank from the match history, then the history window with the
// rounds, newest first (each with its round pop-up), then back to "Title". While the scene runs the
// top banner is shown and the cross-promotion banner sits at the bottom; the game report is sent on
// entry.

#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "records/PlayData.h"
#include "records/RankingScoreData.h"
#include "screens/records/GameResultPlayers.h"

namespace engine::ui {
class Label;
}

namespace daifugo {

class ScrollList;
class WindowPlayDataDetail;
class TemplateCache;

class GameResultController : public engine::Component {
 public:
  static constexpr std::string_view kSceneName = "GameResult";

  engine::Ref<TemplateCache> cache;
  static constexpr std::string_view kTipsZenkoku =
      "「詳細」ボタンから、ランキングの確認を行えます。";
  static constexpr std::string_view kTipsPlayers = "「ブロック」ボタンから、ブロックを行えます。";
  static constexpr std::string_view kTipsHistory =
      "「詳細」ボタンから、対戦の着順等の確認を行えます。";

  engine::Ref<engine::ui::Label> tips;
  engine::Ref<engine::Object> windowZenkoku;
  engine::Ref<engine::Object> zenkokuGrid;
  engine::Ref<engine::Object> windowPlayers;
  engine::Ref<engine::Object> windowHistory;
  engine::Ref<ScrollList> playersList;
  engine::Ref<ScrollList> historyList;
  engine::Ref<engine::Object> buttonPlayersBack;
  engine::Ref<engine::Object> buttonPlayersNext;
  std::vector<GameResultPlayers::Row> players;
  std::vector<PlayData> rounds;  // newest first

  void OpenZenkoku();
  // The nationwide window's rows: one per returned score whose ranking master and report
  // entry this game has, ordered by ranking id, descending.
  void CreateViews(const std::vector<RankingScoreData>& scores);
  void OpenPlayers();
  void OpenHistory();
  WindowPlayDataDetail* OpenPlayDataDetail(const PlayData& playData);
  void GoToTitle();

  // The scene's row templates, and the scene (registered as "GameResult" by the app).
  static void RegisterTemplates();
  static void BuildScene();

 protected:
  void Start() override;

 private:
  engine::Task ServerWork();
  void OnSetPlayer(engine::Object& row, int index);
  void OnSetRound(engine::Object& row, int index);
};

}  // namespace daifugo
