/*
 * Shows a frame drawn on the CPU in an SDL window and passes window events to the input system.
 * Open builds the window, renderer and streaming texture in that order, each needing the one
 * before. Present then uploads the frame to the texture and draws it over the whole window, while
 * PollEvents empties the event queue.
 */
#include <SDL.h>

#include "engine/input/InputSystem.h"
#include "engine/render/Display.h"

namespace engine {

struct WindowDisplay::Sdl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  // Members go in the reverse order of creation, and each may be null because Open can stop
  // halfway.
  ~Sdl() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // With nothing else of SDL in use, let it release its session-bus connection too.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
};

std::unique_ptr<WindowDisplay> WindowDisplay::Open(const std::string& title, int width, int height,
                                                   std::string* error) {
  auto fail = [&](const char* what) -> std::unique_ptr<WindowDisplay> {
    // The error is read before the return destroys the display, so the cleanup cannot replace
    // SDL's message.
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("video init failed");
  std::unique_ptr<WindowDisplay> display(new WindowDisplay());
  // Created directly after the video init, so that each failure below also undoes that init
  // through ~Sdl.
  display->sdl_ = std::make_unique<Sdl>();
  Sdl& s = *display->sdl_;
  s.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                              height, SDL_WINDOW_SHOWN);
  if (!s.window) return fail("window failed");
  // The frame is drawn on the CPU; the renderer only uploads and shows it.
  s.renderer = SDL_CreateRenderer(s.window, -1, 0);
  // Falls back to SDL's software renderer when no default one can be created.
  if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
  if (!s.renderer) return fail("renderer failed");
  s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                width, height);
  if (!s.texture) return fail("texture failed");
  display->Resize(width, height);
  return display;
}

WindowDisplay::~WindowDisplay() = default;

void WindowDisplay::Present() {
  // The null rectangle updates the whole texture, so the frame must hold at least as many pixels
  // as the texture, in rows without padding.
  SDL_UpdateTexture(sdl_->texture, nullptr, frame_.pixels().data(), frame_.width() * 4);
  SDL_RenderClear(sdl_->renderer);
  SDL_RenderCopy(sdl_->renderer, sdl_->texture, nullptr, nullptr);
  SDL_RenderPresent(sdl_->renderer);
}

void WindowDisplay::PollEvents(InputSystem& input) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) input.HandleSdlEvent(e);
}

}  // namespace engine
