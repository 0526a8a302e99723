// Helpers of the template builders: child objects with a sprite, a label or a button.
#pragma once

#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/render/Color.h"

namespace engine::ui {
class Sprite;
class Label;
class Button;
}  // namespace engine::ui

namespace daifugo::uibuild {

engine::Object* Child(engine::Object& parent, const std::string& name, float x = 0, float y = 0);
engine::ui::Sprite* SpriteChild(engine::Object& parent, const std::string& name,
                                const std::string& atlas, const std::string& sprite, int width,
                                int height, int depth, float x = 0, float y = 0);
engine::ui::Label* LabelChild(engine::Object& parent, const std::string& name,
                              const std::string& text, int fontSize, int width, int height,
                              int depth, float x = 0, float y = 0);
// A nine-slice button with a hit area, a click handler and a white caption.
engine::ui::Button* ButtonChild(engine::Object& parent, const std::string& name,
                                const std::string& sprite, const std::string& caption, int width,
                                int height, int depth, float x, float y,
                                std::function<void()> onClick);

inline const engine::Color kTextDark{0.23f, 0.2f, 0.16f, 1.0f};

}  // namespace daifugo::uibuild
