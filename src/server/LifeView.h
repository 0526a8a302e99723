#pragma once
// The heart display placed in the screens' layouts. No game consumes a heart, so it shows its
// unlimited-hearts panel and keeps the heart row, the refill timer and the heart-event panel
// hidden; it refreshes itself once a second from its start.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace daifugo {

class LifeView : public engine::Component {
 public:
  static constexpr double kRefreshSeconds = 1.0;

  engine::Ref<engine::Object> unlimitedPanel;
  engine::Ref<engine::Object> heartRow;
  engine::Ref<engine::Object> timerRoot;
  engine::Ref<engine::Object> eventPanel;

  // Shows the unlimited panel and hides the rest.
  void Refresh();
  int refreshCount() const { return refreshCount_; }

  // The display's tree on a root: the unlimited panel, the heart row, timer and event panel.
  static void Build(engine::Object& root);

 protected:
  void Start() override;

 private:
  int refreshCount_ = 0;
};

}  // namespace daifugo
