// The user's icon in the profile: a tap (after the confirmation on the options screen, and
// there after the server allowed a change today) opens the device's picture picker; the
// picked picture is shown and held until the owning screen uploads it. A reset puts the
// default icon back and is uploaded as a removal.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Task.h"

namespace engine::ui {
class TextureWidget;
}

namespace daifugo {

class DialogConfirmIcon;

class UserIconInput : public engine::Component {
 public:
  static constexpr std::string_view kLockIcon =
      "禁止行為が確認されたため、\r\nこのアカウントでは\r\nアイコン機能が停止されています。";

  engine::ui::TextureWidget* icon = nullptr;
  DialogConfirmIcon* dialogConfirmIcon = nullptr;
  std::optional<std::vector<std::uint8_t>> iconBytes;
  bool wasResetIcon = false;

  void Start() override;
  // The tap on the icon.
  void OnClick();
  bool NeedSyncServer() const { return iconBytes.has_value() || wasResetIcon; }
  engine::Task ConnectUpdateIcon();
  void ResetIcon();
  void CancelChange();
  // The picker path is running.
  bool busy() const { return busy_; }

 private:
  engine::Task ShowIconWhenKnown();
  engine::Task PickerPath();
  void ShowIcon();
  void OnPicked(const std::string& filePath, bool cancel);
  bool busy_ = false;
};

}  // namespace daifugo
