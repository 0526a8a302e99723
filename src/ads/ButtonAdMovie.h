#pragma once
// The rewarded-movie button of the title screen and the round result window: shown while the
// user may still collect movie hearts, it asks before playing a movie and gives one heart for
// a movie watched to its end (not sooner than the server's fraud check allows).

#include <functional>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Object;
}

namespace daifugo {

class ButtonAdMovie : public engine::Component {
 public:
  static constexpr const char* kAsk =
      "★ハートプレゼント★\r\n広告を見てハートを回復しよう！\r\n無料の動画広告を最後まで見ると\r\nハートが１つ回復します。\r\n面白そうなゲームがあれば\n是非、遊んでみてください。";
  static constexpr const char* kGot = "ハートを１つ獲得しました。";
  static constexpr const char* kNotCompleted =
      "動画の視聴が完了しなかったため\r\nハートを獲得できませんでした。";
  static constexpr const char* kNoAd =
      "視聴可能な広告がありません。\r\nしばらくお待ち下さい。\r\n広告は一定時間で補充されます。\r\n広告で紹介されたゲームを\r\nダウンロードして遊ぶと補充される\r\n広告が多くなる場合があります。";

  engine::Ref<engine::Object> buttonRoot;
  std::function<void(bool)> onResult;
  float startShowTime = 0.0f;

  // The button's visibility rule: ads on, no heart event, and fewer than 5 + cap hearts.
  static bool IsDispButton();
  void UpdateButtonEnabled();
  void OnClick();
  // Adds the movie's heart and saves the record.
  static void Reword();

 protected:
  void Start() override;

 private:
  void AskToShow();
  void Show();
  void OnMovieResult(bool completed);
};

}  // namespace daifugo
