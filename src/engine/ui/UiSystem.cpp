/*
 * Connects one UI to an application's frame loop. Construction registers two callbacks: a pump
 * that gathers events, sizes the roots and routes the input, and a render hook that paints the
 * roots in turn and presents the frame. Both steps fetch the enabled roots afresh in sortingOrder,
 * so one order decides what is painted over what and which roots a modal one shuts off from input.
 * The application and the display are held by reference and have to outlive the system.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/InputQueue.h"
#include "engine/Object.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRoot.h"

namespace engine::ui {
namespace {
UiSystem* g_current = nullptr;  // one application (and so one UI) per process
}

UiSystem::UiSystem(Application& app, Display& display) : app_(app), display_(display) {
  input_.SetScreenSize(display.width(), display.height());
  inputHook_ = app_.AddPump("ui input", [this] { ProcessInput(); });
  renderHook_ = app_.AddFrameHook(FramePhase::Render, "ui render", [this] {
    if (renderEachFrame_) Render();
  });
  g_current = this;
  Input::SetCurrent(&input_);
  Screen::SetCurrent(&display_);
}

UiSystem::~UiSystem() {
  app_.RemoveFrameHook(inputHook_);
  app_.RemoveFrameHook(renderHook_);
  // A system created later may have taken these global slots over, so each is cleared only while
  // it still refers to this one.
  if (g_current == this) g_current = nullptr;
  if (Input::current() == &input_) Input::SetCurrent(nullptr);
  if (Screen::current() == &display_) Screen::SetCurrent(nullptr);
}

UiSystem* UiSystem::Current() {
  return g_current;
}

std::vector<UiRoot*> UiSystem::Roots() {
  std::vector<UiRoot*> roots;
  for (Object* o : Object::Roots()) {
    for (UiRoot* r : o->GetComponentsInChildren<UiRoot>()) {
      if (r->isActiveAndEnabled()) roots.push_back(r);
    }
  }
  // Stable, so roots with equal sortingOrder keep the hierarchy order they were found in.
  std::stable_sort(roots.begin(), roots.end(), [](const UiRoot* a, const UiRoot* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  return roots;
}

namespace {

// The roots that take input: all of them, or those from the topmost modal one up.
std::vector<UiRoot*> InputRoots(std::vector<UiRoot*> roots) {
  // Searches from the top down: with A, B (modal) and C in ascending order it stops at B and
  // returns B and C, leaving A without input.
  for (std::size_t i = roots.size(); i-- > 0;) {
    if (roots[i]->modal) return {roots.begin() + static_cast<std::ptrdiff_t>(i), roots.end()};
  }
  return roots;
}

}  // namespace

void UiSystem::ProcessInput() {
  display_.PollEvents(input_);
  for (const InputEvent& e : InputQueue::Instance().Drain()) input_.HandleQueuedEvent(e);
  if (input_.quitRequested()) app_.Quit();
  input_.BeginFrame();
  const std::vector<UiRoot*> roots = Roots();
  for (UiRoot* root : roots) root->SetScreenSize(display_.width(), display_.height());
  for (UiRoot* root : InputRoots(roots)) {
    if (UiEventSystem* events = root->GetComponent<UiEventSystem>();
        events && events->isActiveAndEnabled())
      events->Process(input_);
  }
}

void UiSystem::Render() {
  auto roots = Roots();
  drawCount_ = 0;
  // Without roots no renderer call touches the frame, so it is filled here before Present.
  if (roots.empty()) {
    display_.frame().Fill(0xFF000000);
  }
  for (std::size_t i = 0; i < roots.size(); ++i) {
    if (i == 0) {
      renderer_.Render(*roots[i], display_.frame());
    } else {
      renderer_.RenderOver(*roots[i], display_.frame());
    }
    drawCount_ += renderer_.lastDrawCount();
  }
  display_.Present();
}

}  // namespace engine::ui
