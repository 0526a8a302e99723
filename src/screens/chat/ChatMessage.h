#pragma once
// A phrase widget of the chat windows: a balloon with a text, laid out by its size.

#include "engine/Component.h"

namespace daifugo {

class ChatMessage : public engine::Component {
 public:
  // The rendered size of the widget's text.
  virtual float GetWidth() = 0;
  virtual float GetHeight() = 0;
};

}  // namespace daifugo
