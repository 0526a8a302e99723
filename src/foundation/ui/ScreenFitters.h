// Where the scenes and templates put the layout fitters and small widgets: the UI root that
// grows on tall screens with its header and footer, a block that moves below a tall top banner,
// bottom anchors lifted above the extra height, full-screen shades and touch catchers, the
// scene-title sprite and the highlight of a button.
#pragma once

#include "engine/ui/Anchor.h"

namespace engine {
class Object;
namespace ui {
class Sprite;
}
}  // namespace engine

namespace daifugo {

class UIButtonEffect;

class ScreenFitters {
 public:
  ScreenFitters() = delete;
  // The scene's UI root keeps the design width on tall screens; the extra height is filled
  // with the header and footer, drawn behind the scene in a panel of their own.
  static void FitRoot(engine::Object& uiRoot);
  // The block moves down by the top banner's height beyond what the layout leaves for it.
  static void BelowBanner(engine::Object& block);
  // A scene laid out over the whole design height keeps clear of the top banner: every child
  // of `parent` but `background` shrinks into the height between the strip the layout leaves
  // for the top banner and `bottomBanner` design units at the bottom, and then moves below a
  // taller top banner. `designHeight` is the screen's height in the units of `parent`.
  static void FitBelowBanner(engine::Object& parent, const engine::Object* background,
                             float designHeight = kDesignHeight, float bottomBanner = 0);
  // Where FitBelowBanner puts a height `y` of the design (design units, from its centre).
  static float FittedY(float y, float bottomBanner = 0);
  static constexpr float kDesignHeight = 1136;
  // The object is placed once at that side of the screen plus `offset` (UI units), lifted above
  // a tall screen's extra height.
  static void AnchorTo(engine::Object& object, engine::ui::Anchor::Side side, engine::Vec2f offset);
  // The sprite covers the whole screen; a box collider on it catches every touch.
  static void FillScreen(engine::ui::Sprite& shade);
  // The scene's title sprite (chosen by the scene and the lobby mode when it starts).
  static engine::ui::Sprite& SceneTitle(engine::Object& parent, float x, float y, int depth);
  // A white overlay over the button that lights up while the button is held.
  static UIButtonEffect& ButtonEffect(engine::Object& button, int width, int height, int depth);
};

}  // namespace daifugo
