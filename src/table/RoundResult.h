// The window shown when a round has ended: it records the round (scored into the match's
// history, the members' points, the master's record sent to the other clients), shows one
// result card per player in rank order, counts 10 seconds down to the next game and lets the
// user leave the match. The table waits until the window's object is gone before it starts
// the next round.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/ui/Label.h"
#include "foundation/storage/PreferenceKeys.h"
#include "foundation/storage/PreferenceValueBool.h"
#include "foundation/ui/PlayerViewResult.h"
#include "rules/DfGame.h"
#include "services/RoundRecord.h"

namespace daifugo {

class RoundResult : public engine::Component {
 public:
  static constexpr const char* kTemplate = "RoundResult";
  static constexpr int kMaxPlayers = 5;
  static constexpr double kTimerStart = 10;
  static constexpr std::string_view kExitQuestion = "対戦を終了しますか？";
  static constexpr std::string_view kBonusNotice =
      "大貧民から脱出したため\r\nボーナス {0}ptを獲得しました。\r\nポイントの詳細については\r\nヘルプをご確認ください。";
  // Set once the bonus notice has been shown on this device.
  static constexpr std::string_view kBonusShownKey = PreferenceKeys::kEscapeBonusNoticeShown;

  // A window for the round the game has just finished, under the scene's UI root.
  static RoundResult* Open(const DfGame& game);
  static void Build(engine::Object& root);

  std::vector<engine::Ref<PlayerViewResult>> playerViews;
  engine::Ref<engine::ui::Label> timerLabel;
  engine::Ref<engine::Object> timerRoot;
  engine::Ref<engine::Object> lifeRoot;
  engine::Ref<engine::Object> buttonNext;
  // Offered in place of the Next button once a rewarded movie was watched to its end.
  engine::Ref<engine::Object> buttonResume;

  double timerStart = kTimerStart;
  // Seconds left on the countdown; 0: stopped.
  double timer = 0;

  // The rows shown, in rank order.
  const std::vector<services::RoundRecord::Player>& rows() const { return rows_; }

  // Refills the hearts, closes the scene's dialog and destroys the window: the table goes on.
  void OnButtonNext();
  // The rewarded movie's result: a completed one swaps the Next button for the Resume button.
  void OnMovieResult(bool completed);
  // Asks whether to leave; Yes stops the countdown and leaves for the game result.
  void OnButtonExit();
  void GoToGameResult();
  void OnUpdatePlayData(const services::RoundRecord& record);

  // The countdown's text: whole seconds left, two digits ("10" down to "00").
  static std::string FormatTimer(double seconds);
  // The bonus notice for that many points.
  static std::string BonusNotice(int points);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Scores and stores the round; the record kept, or none (the rows then come from the game).
  const services::RoundRecord* Record();
  void DrawCards();
  void ShowBonusNotice();
  void ReportRanking();
  const services::RoundRecord::Player* OwnRow() const;
  // Rows read off the finished game when no round record is kept.
  void RowsFromGame();

  const DfGame* game_ = nullptr;
  std::vector<services::RoundRecord::Player> rows_;
  engine::EventHandle playDataHandle_ = 0;
  bool subscribed_ = false;
  std::uint64_t countdownFrame_ = 0;
  PreferenceValueBool dispDialogBonus_{std::string(kBonusShownKey), false, true};
};

}  // namespace daifugo
