// The invitation dialog: the inviter's card, the send time with its age, the invitation's
// message and what accepting means, with Yes, No and Later. Each answer closes the dialog
// with its animation and then hands the answer to the caller once.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "screens/push/PushRecieveData.h"

namespace engine::ui {
class Label;
}

namespace daifugo {

class DialogAnime;
class PlayerView;

class DialogPushNotification : public engine::Component {
 public:
  enum class Result { None = 0, Yes = 1, No = 2, Later = 3 };
  using Callback = std::function<void(Result)>;

  static constexpr const char* kTemplate = "DialogPushNotification";
  // Over the scene's windows and message box, under the connecting overlay.
  static constexpr int kDepth = 150;
  static constexpr const char* kTimeFormat = "送信日時 {0}";
  static constexpr const char* kAgeFormat = " ({0}前)";
  static constexpr const char* kHeadingFormat = "[FFFF00]{0}";
  static constexpr const char* kMessagePassword =
      "合言葉を決めて対戦です。\n合言葉[FFFF00]「{0}」[FFFFFF]の\n部屋に接続しますか？";
  static constexpr const char* kMessageFriend =
      "友達登録済みのプレイヤーと対戦です。\n「{0}」の部屋に接続しますか？";
  static constexpr const char* kMessageLater =
      "\n\n「あとで」を選んだ場合、再通知は\nタイトル画面で表示されます。";

  engine::Ref<engine::Object> dialogBody;  // scaled down on tall screens
  engine::Ref<PlayerView> playerView;
  engine::Ref<engine::ui::Label> timeLabel;
  engine::Ref<engine::ui::Label> headingLabel;
  engine::Ref<engine::ui::Label> messageLabel;
  engine::Ref<DialogAnime> anime;

  // Shows the invitation from that friend (name from the friend list) as of `now`.
  void Open(const PushRecieveData& data, const std::string& friendName, const std::string& friendId,
            PushRecieveData::DateTime now, Callback callback);
  bool isOpen() const;

  void OnButtonYes() { Answer(Result::Yes); }
  void OnButtonNo() { Answer(Result::No); }
  void OnButtonLater() { Answer(Result::Later); }

  // "送信日時 M/d HH:mm" and, for a time in the past, the age in its largest whole unit.
  static std::string TimeText(PushRecieveData::DateTime sendDate, PushRecieveData::DateTime now);
  static std::string MessageText(const PushRecieveData& data, const std::string& friendName);
  // The body's scale on a screen of that size: 1, or on tall screens
  // (short × 1136) / (long × 640).
  static float BodyScale(int screenWidth, int screenHeight);

  static void Build(engine::Object& root);
  static void RegisterTemplate();

 private:
  void Answer(Result result);

  Callback callback_;
  bool answering_ = false;
};

}  // namespace daifugo
