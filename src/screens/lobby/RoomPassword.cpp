/*
 * Fills the password input from storage and stores its changes.
 */
#include "screens/lobby/RoomPassword.h"

#include "engine/ui/InputField.h"

namespace daifugo::lobby {

void RoomPassword::Start() {
  engine::ui::InputField* field = input.get();
  if (field == nullptr) return;
  // Filled before subscribing, so this does not trigger a store.
  field->SetValue(roomPassword.GetValue());
  field->onChange += [this](const std::string& value) { roomPassword.SetValue(value); };
}

}  // namespace daifugo::lobby
