// A marquee: a one-line label wider than the screen waits `waitTime`, then slides left at
// `speed` and comes back in from the right edge. A text change puts it back and restarts
// the wait.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Vec3.h"
#include "engine/ui/Label.h"

namespace daifugo {

class ScrollLabel : public engine::Component {
 public:
  float waitTime = 3;
  float speed = 1;
  engine::Ref<engine::ui::Label> label;
  float scroll = 0;
  double delayTime = 0;
  engine::Vec3 startPos;
  engine::Ref<engine::Object> t;
  float screenWidthLocal = 640;
  std::string text;

  void ResetScroll();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Place();
};

}  // namespace daifugo
