// The frame every modal dialog shares: a panel at its drawing depth, a dimmed full-screen
// background that swallows touches ("Bg") and a window ("Window") with its frame sprite
// ("Frame"). The dialog's builder adds its own parts to the window.
#pragma once

#include "engine/Object.h"

namespace engine::ui {
class Sprite;
}  // namespace engine::ui

namespace daifugo {

struct ModalFrame {
  struct Options {
    int depth = 100;        // the panel's depth: a higher one draws over a lower one
    float dimAlpha = 0.6f;  // the background's opacity
    int width = 0;          // the window frame's size
    int height = 0;
  };

  engine::ui::Sprite* bg = nullptr;
  engine::Object* window = nullptr;

  static ModalFrame Build(engine::Object& root, const Options& options);
};

}  // namespace daifugo
