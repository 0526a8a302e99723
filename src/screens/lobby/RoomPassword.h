// Remembers the password typed last ("RoomPassword0", Base64): the input shows it when it
// starts, and every change is stored at once.
#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "foundation/storage/PreferenceKeys.h"
#include "foundation/storage/PreferenceValueString.h"

namespace engine::ui {
class InputField;
}

namespace daifugo::lobby {

class RoomPassword : public engine::Component {
 public:
  static constexpr std::string_view KEY_PLEFS = PreferenceKeys::kRoomPassword;

  PreferenceValueString roomPassword{std::string(KEY_PLEFS), "", true, true};
  engine::Ref<engine::ui::InputField> input;

 protected:
  void Start() override;
};

}  // namespace daifugo::lobby
