// What the app shows its UI on: a window paced by the application's real clock, or a
// headless 640 × 1136 offscreen frame (no display server needed) that can be saved as PNG.
#pragma once

#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/render/Display.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

class UiFrontEnd {
 public:
  static std::unique_ptr<UiFrontEnd> Headless(Application& app, int width = 640, int height = 1136);
  // Null (with a reason) when no window opens.
  static std::unique_ptr<UiFrontEnd> Window(Application& app, const std::string& title,
                                            std::string* error, int width = 640, int height = 1136);

  UiSystem& ui() { return *ui_; }
  Display& display() { return *display_; }
  // Saves what the screen shows now.
  bool SaveSnapshot(const std::string& pngPath, std::string* error = nullptr) const {
    return display_->SaveSnapshot(pngPath, error);
  }

 private:
  UiFrontEnd(Application& app, std::unique_ptr<Display> display);
  std::unique_ptr<Display> display_;
  std::unique_ptr<UiSystem> ui_;
};

}  // namespace engine::ui
