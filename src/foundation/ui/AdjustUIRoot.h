// On a tall screen, raises the UI root's manual height so that the 640-wide portrait design
// keeps its width and gains height, and fills the extra height with "HeaderAndFooter".
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Panel.h"

namespace daifugo {

class AdjustUIRoot : public engine::Component {
 public:
  static constexpr const char* kHeaderAndFooter = "HeaderAndFooter";
  engine::Ref<engine::ui::Panel> bgPanel;

  static bool IsIPhoneXAspect(int screenWidth, int screenHeight);
  // long side × 640 / (short side × 1136) × manual height, halves to even.
  static int GetUiRootManualHeight(int screenWidth, int screenHeight, int manualHeight);
  // The default "HeaderAndFooter": dark bars above and below the design area.
  static void BuildHeaderAndFooter(engine::Object& root);

 protected:
  void Awake() override;
};

}  // namespace daifugo
