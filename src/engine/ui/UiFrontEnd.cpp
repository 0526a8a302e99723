/*
 * Pairs a display, headless or windowed, with the UI system that is built on it.
 */
#include "engine/ui/UiFrontEnd.h"

namespace engine::ui {

// The UI system receives a reference to the display, so display_ must stay declared before ui_: it
// is then built first and destroyed last.
UiFrontEnd::UiFrontEnd(Application& app, std::unique_ptr<Display> display)
    : display_(std::move(display)), ui_(std::make_unique<UiSystem>(app, *display_)) {}

std::unique_ptr<UiFrontEnd> UiFrontEnd::Headless(Application& app, int width, int height) {
  return std::unique_ptr<UiFrontEnd>(
      new UiFrontEnd(app, std::make_unique<HeadlessDisplay>(width, height)));
}

std::unique_ptr<UiFrontEnd> UiFrontEnd::Window(Application& app, const std::string& title,
                                               std::string* error, int width, int height) {
  std::unique_ptr<Display> window = WindowDisplay::Open(title, width, height, error);
  if (!window) return nullptr;
  return std::unique_ptr<UiFrontEnd>(new UiFrontEnd(app, std::move(window)));
}

}  // namespace engine::ui
