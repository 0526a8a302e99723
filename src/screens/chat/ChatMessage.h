#pragma once
// A phrase widget of the chat windows: a balloon with a text, laid out by its size.

#include "engine/Component.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Label;
class Sprite;
}  // namespace engine::ui

namespace daifugo {

class ChatMessage : public engine::Component {
 public:
  static constexpr int kFontSize = 24;
  static constexpr int kPadding = 12;
  static constexpr int kTail = 14;  // the balloon's pointer below the text

  // The rendered size of the widget's text.
  virtual float GetWidth() = 0;
  virtual float GetHeight() = 0;

 protected:
  struct Balloon {
    engine::ui::Sprite* sprite;
    engine::ui::Label* label;
  };
  // The balloon sprite and its dark, freely sized label under `root`, both from the top-left.
  static Balloon BuildBalloon(engine::Object& root, int depth);
  // The balloon wraps a text of that size with a margin on every side and its pointer below.
  static void FitBalloon(engine::ui::Sprite& balloon, int textWidth, int textHeight);
};

}  // namespace daifugo
