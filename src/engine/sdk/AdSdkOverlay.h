// Draws the stand-in SDKs' ads above every scene: each visible banner as a labelled,
// tappable rectangle of its size at its position, and a full-screen ad as a dark panel with
// its network's name, a countdown to the reward and "Close". Its own UI root sorts above the
// scenes' roots and, while a full-screen ad shows, takes all input.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Object;
}

namespace engine::ui {
class Label;
class UiRoot;
}  // namespace engine::ui

namespace engine::sdk {

class AdSdkOverlay : public Component {
 public:
  static constexpr int kSortingOrder = 1000;

  // Makes the drawn ads match the SDK's state again.
  void Rebuild();

 protected:
  void Awake() override;
  void Update() override;

 private:
  void AddBanner(int id, float unitsPerPixel);
  void AddFullScreen(float unitsPerPixel);

  Ref<Object> content_;
  Ref<ui::Label> countdown_;
};

}  // namespace engine::sdk
