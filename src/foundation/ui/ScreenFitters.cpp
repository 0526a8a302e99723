/*
 * Attaches layout fitters to objects that scenes have already built, and computes the shrunken
 * layout that leaves room for the banners. FitScale gives the common factor, FittedY applies it to
 * heights, and FitBelowBanner uses both on a parent's children. Fitters that need their fields
 * before they wake go through AddAsleep.
 */
#include "foundation/ui/ScreenFitters.h"

#include <vector>

#include "engine/Object.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/AdjustLayout.h"
#include "foundation/ui/AdjustUIAnchor.h"
#include "foundation/ui/AdjustUIRoot.h"
#include "foundation/ui/FillBoxCollider.h"
#include "foundation/ui/FillWidget.h"
#include "foundation/ui/UIButtonEffect.h"
#include "foundation/ui/UISceneTitle.h"
#include "foundation/ui/UiBuild.h"

namespace daifugo {
namespace {

constexpr int kHeaderAndFooterDepth = -1;

// Adds a component whose fields must be set before it wakes: the object sleeps meanwhile.
template <class C, class Setup>
C& AddAsleep(engine::Object& object, Setup setup) {
  // The object's own flag is saved and put back, so an object that was inactive before the call
  // stays inactive.
  const bool active = object.activeSelf();
  object.SetActive(false);
  C* component = object.AddComponent<C>();
  setup(*component);
  object.SetActive(active);
  return *component;
}

}  // namespace

void ScreenFitters::FitRoot(engine::Object& uiRoot) {
  engine::Object* holder = engine::Object::Create("HeaderAndFooterRoot", &uiRoot);
  engine::ui::Panel* panel = holder->AddComponent<engine::ui::Panel>();
  panel->depth = kHeaderAndFooterDepth;
  AddAsleep<AdjustUIRoot>(uiRoot, [panel](AdjustUIRoot& fit) { fit.bgPanel = panel; });
}

void ScreenFitters::BelowBanner(engine::Object& block) {
  block.AddComponent<AdjustLayout>();
}

namespace {

float FitScale(float bottomBanner) {
  return (ScreenFitters::kDesignHeight - AdjustLayout::defaultChatHeight - bottomBanner) /
         ScreenFitters::kDesignHeight;
}

}  // namespace

// Maps the full design height onto the free strip: the top edge y = 568 lands at 568 -
// defaultChatHeight, and the bottom edge y = -568 lands at -568 + bottomBanner.
float ScreenFitters::FittedY(float y, float bottomBanner) {
  return y * FitScale(bottomBanner) + (bottomBanner - AdjustLayout::defaultChatHeight) / 2;
}

// Reads the current positions and scales and overwrites them, so a second call on the same parent
// would shrink its children again.
void ScreenFitters::FitBelowBanner(engine::Object& parent, const engine::Object* background,
                                   float designHeight, float bottomBanner) {
  const float scale = FitScale(bottomBanner);
  const float units = designHeight / kDesignHeight;
  const std::vector<engine::Object*> children = parent.children();
  for (engine::Object* child : children) {
    if (child == background) continue;
    const engine::Vec3 p = child->localPosition();
    const engine::Vec3 s = child->localScale();
    // FittedY works in design units, so y is divided by `units` and multiplied back; with a
    // designHeight of 568, units is 0.5 and y = 100 goes in as 200. x is only scaled and needs no
    // conversion.
    child->SetLocalPosition({p.x * scale, FittedY(p.y / units, bottomBanner) * units, p.z});
    child->SetLocalScale({s.x * scale, s.y * scale, s.z});
    BelowBanner(*child);
  }
}

void ScreenFitters::AnchorTo(engine::Object& object, engine::ui::Anchor::Side side,
                             engine::Vec2f offset) {
  engine::ui::Anchor* anchor = object.GetComponent<engine::ui::Anchor>();
  // The anchor is set up inside the callback so that it, too, is complete before the object wakes.
  // An anchor already on the object is reused and its settings are overwritten.
  AddAsleep<AdjustUIAnchor>(object, [&](AdjustUIAnchor&) {
    if (anchor == nullptr) anchor = object.AddComponent<engine::ui::Anchor>();
    anchor->side = side;
    anchor->pixelOffset = offset;
    anchor->runOnlyOnce = true;
  });
}

void ScreenFitters::FillScreen(engine::ui::Sprite& shade) {
  shade.object().AddComponent<FillWidget>();
  // The collider is fitted only if it is already there, so add it before calling this.
  if (shade.object().GetComponent<engine::ui::BoxCollider>() != nullptr)
    shade.object().AddComponent<FillBoxCollider>();
}

engine::ui::Sprite& ScreenFitters::SceneTitle(engine::Object& parent, float x, float y, int depth) {
  engine::ui::Sprite* title = uibuild::SpriteChild(parent, "SceneTitle", "screens",
                                                   "subtitle_option", 360, 64, depth, x, y);
  title->object().AddComponent<UISceneTitle>();
  return *title;
}

UIButtonEffect& ScreenFitters::ButtonEffect(engine::Object& button, int width, int height,
                                            int depth) {
  engine::ui::Sprite* overlay =
      uibuild::SpriteChild(button, "Effect", "ui", "white", width, height, depth);
  overlay->SetColor({1, 1, 1, 0.35f});
  return AddAsleep<UIButtonEffect>(
      button, [overlay](UIButtonEffect& effect) { effect.target = &overlay->object(); });
}

}  // namespace daifugo
