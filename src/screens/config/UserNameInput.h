// The user-name field of the profile: a submitted name is checked by the server (on the
// options screen first whether a rename is allowed today, then the word check) and replaced
// by the server's form of it, or the account's name comes back with the server's reason.
// Nothing is uploaded here; the owning screen uploads the field's text.
#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Task.h"

namespace engine::ui {
class InputField;
}

namespace daifugo {

class UserNameInput : public engine::Component {
 public:
  static constexpr std::string_view kLockName =
      "禁止行為が確認されたため、\r\nこのアカウントでは\r\n名前を変更できません。";

  engine::ui::InputField* uiInput = nullptr;

  // The device model without blanks, cut to its first 8 characters.
  static std::string GenetrateDefaultUserName();
  static std::string DefaultNameOf(std::string_view model);

  void Start() override;
  void OnSubmit();
  bool NeedSyncServer() const;
  engine::Task ConnectUpdateName();
  void CancelChange();
  // A check is running (the owning screen waits before it leaves).
  bool checking() const { return checking_; }

 private:
  engine::Task CheckName();
  void ShowRefusal(const std::string& text);
  bool checking_ = false;
};

}  // namespace daifugo
