// Joins the UI to the frame loop: in the Messages phase the display's events become this
// frame's input and every UI root's event system routes it; in the Render phase every UI root
// is drawn into the display's frame, which is then shown (a window) or kept (headless).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Display.h"
#include "engine/ui/UiRenderer.h"

namespace engine::ui {

class UiRoot;

class UiSystem {
 public:
  UiSystem(Application& app, Display& display);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // The system of the running application, or null.
  static UiSystem* Current();

  InputSystem& input() { return input_; }
  Display& display() { return display_; }
  int lastDrawCount() const { return drawCount_; }
  // Off: the frame loop's render step draws nothing (measuring the update alone).
  void SetRenderEachFrame(bool on) { renderEachFrame_ = on; }

  // Every live UI root, in hierarchy order.
  static std::vector<UiRoot*> Roots();

  // The frame's two steps, also callable on their own (benchmarks, tools).
  void ProcessInput();
  void Render();

 private:
  Application& app_;
  Display& display_;
  InputSystem input_;
  UiRenderer renderer_;
  FrameHookId inputHook_ = 0;
  FrameHookId renderHook_ = 0;
  int drawCount_ = 0;
  bool renderEachFrame_ = true;
};

}  // namespace engine::ui
