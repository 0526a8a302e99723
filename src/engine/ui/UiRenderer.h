// Draws a UI tree into a frame buffer: black bars outside the design area, then every
// enabled widget in drawing order, each clipped by its panel.
#pragma once

#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/render/QuadCache.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiTree.h"

namespace engine::ui {

class UiRoot;

class UiRenderer {
 public:
  explicit UiRenderer(FontLibrary& fonts = FontLibrary::Shared()) : fonts_(fonts) {}

  // Sets the root's screen size from the frame, clears it and draws the tree; this starts a
  // frame, so resized sprites not drawn in the frame before are forgotten.
  void Render(UiRoot& root, Texture& frame);
  // Draws over what the frame holds (a second root, an overlay).
  void RenderOver(UiRoot& root, Texture& frame);

  // Collects the drawing order and lays every widget out, without drawing.
  void Layout(UiRoot& root);

  int lastDrawCount() const { return static_cast<int>(items_.size()); }

 private:
  FontLibrary& fonts_;
  std::vector<UiDrawItem> items_;
  QuadCache quads_;
};

}  // namespace engine::ui
