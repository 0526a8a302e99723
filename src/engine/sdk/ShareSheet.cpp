#include "engine/sdk/ShareSheet.h"

#include <SDL.h>

#include "engine/Log.h"

namespace engine::sdk {
namespace {

std::vector<std::string>& Texts() {
  static std::vector<std::string> texts;
  return texts;
}

// Only a window's video subsystem has a clipboard; a headless run never starts one.
bool HasWindow() {
  return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

}  // namespace

void ShareSheet::Share(std::string_view text) {
  std::string copy(text);
  Log("share: " + copy);
  if (HasWindow() && SDL_SetClipboardText(copy.c_str()) != 0) {
    LogWarning(std::string("share: clipboard refused the text: ") + SDL_GetError());
  }
  Texts().push_back(std::move(copy));
}

const std::vector<std::string>& ShareSheet::shared() {
  return Texts();
}

void ShareSheet::Reset() {
  Texts().clear();
}

}  // namespace engine::sdk
