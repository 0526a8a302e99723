// A countdown window: shows the whole seconds left until a target game time, 0 for one more
// second after it, then closes. The cancel button closes it with isCancel set.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Label.h"

namespace daifugo {

class DialogWaitTime : public engine::Component {
 public:
  static constexpr const char* kTemplate = "DialogWaitTime";

  engine::Ref<engine::ui::Label> timeLabel;
  double timeOfConnectable = 0;
  bool isCancel() const { return isCancel_; }

  void Open(double timeOfConnectable);
  void OnCancel();
  void Close();

  static void Build(engine::Object& root);

 private:
  engine::Task Countdown();
  bool isCancel_ = false;
};

}  // namespace daifugo
