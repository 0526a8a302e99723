/*
 * Builds small UI trees from code: Child makes a positioned object, SpriteChild and LabelChild put
 * one UiArt widget on it, and ButtonChild combines both with a collider and a click handler. The
 * functions return the component, not the object, so callers reach the object through it.
 */
#include "foundation/ui/UiBuild.h"

#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/UiArt.h"

namespace daifugo::uibuild {

engine::Object* Child(engine::Object& parent, const std::string& name, float x, float y) {
  engine::Object* o = engine::Object::Create(name, &parent);
  o->SetLocalPosition({x, y, 0});
  return o;
}

engine::ui::Sprite* SpriteChild(engine::Object& parent, const std::string& name,
                                const std::string& atlas, const std::string& sprite, int width,
                                int height, int depth, float x, float y) {
  return UiArt::AddSprite(*Child(parent, name, x, y), atlas, sprite, width, height, depth);
}

engine::ui::Label* LabelChild(engine::Object& parent, const std::string& name,
                              const std::string& text, int fontSize, int width, int height,
                              int depth, float x, float y) {
  return UiArt::AddLabel(*Child(parent, name, x, y), text, fontSize, width, height, depth);
}

engine::ui::Button* ButtonChild(engine::Object& parent, const std::string& name,
                                const std::string& sprite, const std::string& caption, int width,
                                int height, int depth, float x, float y,
                                std::function<void()> onClick) {
  // Button bodies take their picture from the "ui" atlas, so the sprite name must be one of that
  // atlas.
  engine::ui::Sprite* body = SpriteChild(parent, name, "ui", sprite, width, height, depth, x, y);
  engine::Object& o = body->object();
  o.AddComponent<engine::ui::BoxCollider>();
  auto* button = o.AddComponent<engine::ui::Button>();
  // An empty handler is not added, since calling an empty std::function throws.
  if (onClick) button->onClick += std::move(onClick);
  // The caption is smaller than the body and one depth step above it: a 200 by 60 button at depth
  // 5 gets a 184 by 48 label at depth 6.
  LabelChild(o, "Label", caption, 30, width - 16, height - 12, depth + 1, 0, 2);
  return button;
}

}  // namespace daifugo::uibuild
