/*
 * Forwards the static queries to whichever InputSystem was last passed to SetCurrent. Only a bare
 * pointer is kept, so that system must be replaced or cleared with a null before it is destroyed.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

namespace engine {
namespace {
InputSystem* g_current = nullptr;  // one input layer per process, like the application
}

InputSystem* Input::current() {
  return g_current;
}
void Input::SetCurrent(InputSystem* system) {
  g_current = system;
}

bool Input::GetKeyDown(KeyCode key) {
  return g_current && g_current->keyboard().GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
  return g_current && g_current->keyboard().GetKeyUp(key);
}
bool Input::GetKey(KeyCode key) {
  return g_current && g_current->keyboard().GetKey(key);
}
bool Input::anyKey() {
  return g_current && g_current->keyboard().anyKey();
}
int Input::touchCount() {
  return g_current ? g_current->touchCount() : 0;
}

const std::vector<FingerReport>& Input::fingerReports() {
  // Static, so the returned reference outlives the call.
  static const std::vector<FingerReport> none;
  return g_current ? g_current->fingerReports() : none;
}

}  // namespace engine
