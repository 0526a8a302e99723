#include "engine/render/Screen.h"

#include "engine/render/Display.h"

namespace engine {
namespace {
const Display* g_display = nullptr;  // one display per process, like the application
}

int Screen::width() {
  return g_display ? g_display->width() : 640;
}
int Screen::height() {
  return g_display ? g_display->height() : 1136;
}
void Screen::SetCurrent(const Display* display) {
  g_display = display;
}
const Display* Screen::current() {
  return g_display;
}

}  // namespace engine
