// Where frames go: the software frame buffer that the UI is drawn into, shown in an SDL window
// or kept offscreen (headless, no display server needed) and saved as PNG on request.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

class InputSystem;

class Display {
 public:
  virtual ~Display() = default;
  Texture& frame() { return frame_; }
  const Texture& frame() const { return frame_; }
  int width() const { return frame_.width(); }
  int height() const { return frame_.height(); }

  // Shows the finished frame (a window) or does nothing (headless).
  virtual void Present() = 0;
  // Moves the window's pending events into `input`; headless has none.
  virtual void PollEvents(InputSystem& input) = 0;
  virtual bool headless() const = 0;

  bool SaveSnapshot(const std::string& pngPath, std::string* error = nullptr) const {
    return frame_.SavePng(pngPath, error);
  }

 protected:
  void Resize(int width, int height) { frame_ = Texture(width, height, 0xFF000000); }
  Texture frame_;
};

class HeadlessDisplay : public Display {
 public:
  HeadlessDisplay(int width, int height) { Resize(width, height); }
  void Present() override {}
  void PollEvents(InputSystem&) override {}
  bool headless() const override { return true; }
};

class WindowDisplay : public Display {
 public:
  // Null (with a reason) when no window can be opened, e.g. without a display server.
  static std::unique_ptr<WindowDisplay> Open(const std::string& title, int width, int height,
                                             std::string* error = nullptr);
  ~WindowDisplay() override;
  void Present() override;
  void PollEvents(InputSystem& input) override;
  bool headless() const override { return false; }

 private:
  WindowDisplay() = default;
  struct Sdl;
  std::unique_ptr<Sdl> sdl_;
};

}  // namespace engine
