#pragma once
// The request for a store review at the title's start-up: due once the stored date has
// passed, no heart event runs and the app is at least the server's review version. Yes
// (five hearts as thanks) and No wait a year, Later twelve hours; after a first Yes the
// request asks for a fresh review with its second text and button captions.

#include <cstdint>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "server/DeviceClock.h"

namespace daifugo {

class Dialog;
class DialogAnime;

class DialogPleaseReview : public engine::Component {
 public:
  static constexpr const char* kTemplate = "DialogPleaseReview";
  static constexpr std::int32_t kThanksHearts = 5;
  static constexpr std::string_view kFirstText =
      "★レビューのお願い★\n\nまだ遊んでいない人達に向けて\nアプリのレビューをお願いします。\n\nたくさんの人達が遊ぶと\n[FFFF00][Tessaly][FFFFFF]が\nもっと楽しくなります！";
  static constexpr std::string_view kAgainText =
      "★再レビューのお願い★\n\nレビューは、直近のものを重視して\n評価が計算されるようになっています\n評価が上がれば、\nたくさんの人に遊んでいただけます\n多くの人がいて、\nはじめて成り立つゲームです\nお手数ですが、再レビューをお願いします";
  static constexpr std::string_view kConfirmText =
      "ありがとうございます！\n\nストアのレビューページを開きます。";

  engine::Ref<DialogAnime> dialogReview;
  engine::Ref<Dialog> dialogConfirm;
  bool reviewYes = false;

  // The request is due now.
  static bool CanDisp();
  // The earliest date of the next request; the first read stores now + 12 hours.
  static DateTime reviewDate();
  static void SetReviewDate(DateTime date);
  static std::int32_t reviewCount();
  // The date as stored: 100-ns ticks since 0001-01-01.
  static std::int64_t ToTicks(DateTime date);
  static DateTime FromTicks(std::int64_t ticks);

  // Shows the request and, after a Yes, the confirmation and then the store's review page.
  engine::Task Open();
  void OnButtonYes();
  void OnButtonAtode();
  void OnButtonNo();

  static void Build(engine::Object& root);
  static void RegisterTemplate();

 private:
  engine::Task Run();
  void ShowTexts(std::int32_t count);
  void CloseReview();
};

}  // namespace daifugo
