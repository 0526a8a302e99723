/*
 * Builds the shared part of a dialog's tree and returns plain pointers into it, which root's tree
 * owns.
 */
#include "foundation/ui/ModalFrame.h"

#include "engine/ui/BoxCollider.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/UiBuild.h"

namespace daifugo {

ModalFrame ModalFrame::Build(engine::Object& root, const Options& options) {
  using namespace uibuild;
  root.AddComponent<engine::ui::Panel>()->depth = options.depth;
  ModalFrame frame;
  frame.bg = SpriteChild(root, "Bg", "ui", "black", 640, 2400, 0);
  frame.bg->SetAlpha(options.dimAlpha);
  // The collider, not the dimming, is what stops touches, so it works even with dimAlpha 0.
  frame.bg->object().AddComponent<engine::ui::BoxCollider>();
  frame.window = Child(root, "Window");
  SpriteChild(*frame.window, "Frame", "ui", "dialog_window", options.width, options.height, 1);
  return frame;
}

}  // namespace daifugo
