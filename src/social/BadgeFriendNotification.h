#pragma once
// The count of pending friend notices on a button: shown at start, then again once a fresh
// friend list has arrived. Hidden while there is no notice; it does not follow later changes.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Label.h"

namespace daifugo {

class BadgeFriendNotification : public engine::Component {
 public:
  engine::Ref<engine::Object> root;
  engine::Ref<engine::ui::Label> numberLabel;

  void Start() override;
  // Shows the current count (root hidden at 0).
  void Show();

  // A badge on `root` at (x, y): a red disc with the count, drawn at that depth.
  static BadgeFriendNotification& Build(engine::Object& root, float x, float y, int depth);

 private:
  engine::Task Run();
  engine::Task running_;
};

}  // namespace daifugo
