// The password lobby's window: type a password and search; a listed room of that password is
// offered to join, else a room of it to create. The password can be shared as an invitation.
#pragma once

#include <string>

#include "engine/Ref.h"
#include "screens/lobby/WindowLobby.h"

namespace engine::ui {
class InputField;
class Label;
}  // namespace engine::ui

namespace daifugo::lobby {

class WindowRoomPassword : public WindowLobby {
 public:
  engine::Ref<engine::Object> inputRoot;
  engine::Ref<engine::ui::InputField> passwordInput;
  engine::Ref<engine::Object> foundRoot;
  engine::Ref<engine::ui::Label> passwordFound;
  engine::Ref<engine::Object> confirmRoot;
  engine::Ref<engine::ui::Label> passwordConfirm;
  std::string passwordFoundFormat;
  std::string passwordConfirmFormat;

  void Open();
  void Close() { object().SetActive(false); }
  void OnButtonSearch();
  void OnButtonNext();
  void OnButtonYes();
  void OnButtonNo();
  void OnButtonInvite();
  void OnButtonBack();

  // The format with {0} replaced by the password.
  static std::string Fill(const std::string& format, const std::string& password);

  static WindowRoomPassword& Build(engine::Object& root);

 protected:
  void OnStart() override;

 private:
  // The typed password, or none (with the dialog) when nothing was typed.
  bool TypedPassword(std::string& value);
  void ShowPanel(engine::Object* panel);
};

}  // namespace daifugo::lobby
