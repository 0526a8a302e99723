// Blocks a player with a reason chosen from a drop-down (reset to the first, "other", at
// every opening); cancel closes it and runs the back action it was opened with, once.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Ref.h"
#include "foundation/ui/DropDownView.h"
#include "screens/friends/WindowFriend.h"

namespace daifugo {

class WindowBlockReason : public WindowFriend {
 public:
  engine::Ref<DropDownView> reason;
  std::function<void()> onBack;

  using WindowFriend::Open;
  void Open(const std::string& uniqueId, const std::string& userName, const std::string& friendId,
            std::function<void()> back);
  void OnButtonBlock();
  void OnButtonCancel();

  // The reasons in the order of their numbers: other, chat, delay, name, icon.
  static std::vector<std::pair<int, std::string>> Reasons();
  static void Build(engine::Object& root);
};

}  // namespace daifugo
