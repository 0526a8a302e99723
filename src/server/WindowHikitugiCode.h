#pragma once
// The transfer window of the options screen. On the old device the user has the server issue
// a transfer code and notes it down or mails it; on the new device the user enters the code,
// sees the account that the account name and the code identify, and on confirmation moves it
// here: the local caches are cleared and the app quits, so the next start loads the moved
// account. A refusal of the server is shown and changes nothing.

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "foundation/ui/PlayerView.h"

namespace daifugo {

class Dialog;
class DialogConnecting;

class WindowHikitugiCode : public engine::Component {
 public:
  enum class State {
    Top = 0,
    RequestCode = 1,
    DispCode = 2,
    InputCode = 3,
    DispInheritUserInfo = 4
  };

  static constexpr const char* kTemplate = "WindowHikitugiCode";
  static constexpr std::string_view kDispCodeFormat = "引き継ぎコード\r\n\r\n[ffff00]「{0}」";
  static constexpr std::string_view kMailSubject = "Tessaly 引き継ぎコード";
  static constexpr std::string_view kMailBody =
      "引き継ぎコードは「{0}」です。\r\n大切に保管し、第三者へ教えたり\r\n公開したりしないでください。";
  static constexpr std::string_view kEnterName = "ユーザー名を\n入力してください。";
  static constexpr std::string_view kEnterCode = "引き継ぎコードを\n入力してください。";
  static constexpr std::string_view kOwnCode =
      "引き継ぎコード[ffff00]「{0}」[ffffff]は\r\nこの端末の引き継ぎコードです。\r\n\r\n引き継ぎコードは\r\n他の端末で発行されたもの\r\nを入力してください。";
  static constexpr std::string_view kNotFound =
      "{0}\r\n引き継ぎコード[ffff00]「{1}」[ffffff]に\r\n間違いがないかご確認ください。";
  static constexpr std::string_view kDone = "データを引き継ぎました。\r\n一度アプリを終了します。";

  engine::Ref<engine::Object> rootTop;
  engine::Ref<engine::Object> rootRequest;
  engine::Ref<engine::Object> rootDispCode;
  engine::Ref<engine::Object> rootInput;
  engine::Ref<engine::Object> rootDispInheritUserInfo;
  engine::Ref<engine::ui::Label> codeLabelDisp;
  engine::Ref<engine::ui::InputField> codeName;
  engine::Ref<engine::ui::InputField> codeInput;
  engine::Ref<PlayerView> playerInherit;

  void Open();
  void SetState(State state);
  State state() const { return state_; }
  // A task of this window is running (its buttons are ignored meanwhile).
  bool busy() const { return busy_; }

  void OnButtonRequest();
  void OnButtonInput();
  void OnButtonGuide();
  void OnButtonClose();
  void OnButtonYesRequest();
  void OnButtonNoRequest() { SetState(State::Top); }
  void OnButtonMail();
  void OnButtonBackDispCode() { SetState(State::Top); }
  void OnButtonYesInput();
  void OnButtonNoInput() { SetState(State::Top); }
  void OnButtonYesUserInfo();
  void OnButtonNoUserInfo() { SetState(State::InputCode); }

  // Deletes the local copies that belong to the account: friend lists, block list, match
  // history and the lobby's friend selection.
  static void ClearAppCache();

  // The window's tree on a root (registered as "WindowHikitugiCode").
  static void Build(engine::Object& root);
  static void RegisterTemplate();

 private:
  engine::Task RequestInheritCode();
  engine::Task GetInheritUserInfo();
  engine::Task ExcuteInherit();
  Dialog* dialog() const;
  DialogConnecting* connecting() const;
  void ShowDialog(const std::string& text);

  State state_ = State::Top;
  bool busy_ = false;
};

}  // namespace daifugo
