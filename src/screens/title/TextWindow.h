#pragma once
// The frame the title's text dialogs share: a dimmed modal frame, a heading, a text that
// scrolls inside a clipped area (a thumb beside it shows while it does not fit), and the open
// and close animation. Each dialog adds its own buttons to the window.

#include <string>

#include "engine/Object.h"

namespace engine::ui {
class Label;
class ScrollView;
}  // namespace engine::ui

namespace daifugo {

class DialogAnime;
class ScrollThumb;

struct TextWindow {
  struct Options {
    std::string heading;
    int depth = 110;
    int width = 560;
    int height = 760;
    int textHeight = 480;
  };

  engine::Object* window = nullptr;
  engine::ui::Label* titleLabel = nullptr;
  engine::ui::Label* textLabel = nullptr;
  engine::ui::ScrollView* scrollView = nullptr;
  ScrollThumb* scrollThumb = nullptr;
  DialogAnime* anime = nullptr;

  // Builds the frame on the template's root and leaves the root inactive.
  static TextWindow Build(engine::Object& root, const Options& options);
  // The y of the window's button row.
  static float ButtonY(const Options& options) { return -options.height / 2.0f + 70; }
};

}  // namespace daifugo
