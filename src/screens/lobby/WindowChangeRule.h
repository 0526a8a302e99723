// Edits or resets the user's current rule without leaving the lobby.
#pragma once

#include <functional>

#include "engine/Ref.h"
#include "screens/lobby/WindowLobby.h"

namespace daifugo {
class DialogAnime;
class RuleView;
}  // namespace daifugo

namespace daifugo::lobby {

class WindowChangeRule : public WindowLobby {
 public:
  engine::Ref<RuleView> ruleView;
  engine::Ref<DialogAnime> anime;
  std::function<void()> onFinish;

  void Open(std::function<void()> finish);
  void OnButtonClose();
  // Asks first; Yes resets the current set to the default rule and saves.
  void OnButtonReset();
  void ResetRule();

  static WindowChangeRule& Build(engine::Object& root);
};

}  // namespace daifugo::lobby
