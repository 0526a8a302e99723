// What a widget needs while it draws.
#pragma once

#include "engine/render/FontLibrary.h"
#include "engine/render/SoftwareRenderer.h"

namespace engine::ui {

struct UiDrawContext {
  SoftwareRenderer& renderer;
  FontLibrary& fonts;
  RectI clip;  // frame-buffer pixels the current panel lets through
};

}  // namespace engine::ui
