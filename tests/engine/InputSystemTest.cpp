/*
 * Drives InputSystem with hand-built SDL events and injected input, then reads what one frame
 * exposes. Events gather until BeginFrame, which publishes finger reports, key edges and typed
 * text for that frame and drops those of the frame before. The second half runs a whole
 * application, where a component reads the same state through the static Input facade during
 * Update.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"

namespace engine {
namespace {

SDL_Event MouseButton(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  // SDL gives mouse events made from touches a special id, so 0 stands for a real mouse.
  e.button.which = 0;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event MouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = 0;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

TEST(InputSystem, HeldMouseButtonIsATouchWithYUp) {
  InputSystem input;
  input.SetScreenSize(640, 1136);
  input.HandleSdlEvent(MouseMotion(5, 5));  // hovering without a button is no touch
  // With a height of 1136, window y 1036 becomes 1136 - 1036 = 100 counted from the bottom.
  input.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 1036));
  input.HandleSdlEvent(MouseMotion(110, 1030));
  input.HandleSdlEvent(MouseMotion(120, 1016));
  input.BeginFrame();
  ASSERT_EQ(input.fingerReports().size(), 2u);
  EXPECT_EQ(input.fingerReports()[0], (FingerReport{FingerPhase::Down, 0, {100, 100}, {}}));
  // Both motions merge: the finger ends at (120, 1136 - 1016 = 120), which is (20, 20) from where
  // it went down.
  EXPECT_EQ(input.fingerReports()[1], (FingerReport{FingerPhase::Moved, 0, {120, 120}, {20, 20}}));
  EXPECT_EQ(input.touchCount(), 1);
  input.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, 120, 1016));
  input.BeginFrame();
  ASSERT_EQ(input.fingerReports().size(), 1u);
  EXPECT_EQ(input.fingerReports()[0].phase, FingerPhase::Up);
  input.BeginFrame();
  EXPECT_TRUE(input.fingerReports().empty());
}

TEST(InputSystem, EscapeIsTheBackKeyAndTextArrives) {
  InputSystem input;
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  input.HandleSdlEvent(key);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // SDL keeps the text in a fixed array inside the event, so the copy is bounded and terminated.
  std::snprintf(text.text.text, sizeof(text.text.text), "%s", "あ");
  input.HandleSdlEvent(text);
  input.BeginFrame();
  EXPECT_TRUE(input.keyboard().GetKeyDown(keys::Back));
  EXPECT_EQ(input.keyboard().typedText(), "あ");
  key.type = SDL_KEYUP;
  input.HandleSdlEvent(key);
  input.BeginFrame();
  EXPECT_TRUE(input.keyboard().GetKeyUp(keys::Escape));
  EXPECT_TRUE(input.keyboard().typedText().empty());
}

TEST(InputSystem, InjectedPointsUseScreenCoordinates) {
  InputSystem input;
  input.SetScreenSize(640, 1136);
  input.InjectDown({10, 20});
  input.InjectUp({10, 20});
  input.BeginFrame();
  ASSERT_EQ(input.fingerReports().size(), 2u);
  // Injected points already count y upward, so 20 stays 20 and is not turned into 1116.
  EXPECT_EQ(input.fingerReports()[0].position, (Vec2f{10, 20}));
}

}  // namespace
}  // namespace engine

#include "UiTestScene.h"
#include "engine/TestDriver.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

namespace enginetest {
namespace {

class InputFacadeTest : public UiTest {};

TEST_F(InputFacadeTest, ComponentsReadKeysAndTouchesOfTheFrame) {
  struct Watcher : engine::Component {
    std::vector<std::string>* seen;
    explicit Watcher(std::vector<std::string>* s) : seen(s) {}
    void Update() override {
      if (engine::Input::GetKeyDown(engine::keys::Back)) seen->push_back("back down");
      if (engine::Input::GetKey(engine::keys::Escape)) seen->push_back("held");
      if (engine::Input::GetKeyUp(engine::keys::Escape)) seen->push_back("back up");
      if (engine::Input::touchCount() > 0) seen->push_back("touch");
    }
  };
  std::vector<std::string> seen;
  engine::Object::Create("watcher")->AddComponent<Watcher>(&seen);
  ui->input().InjectKeyDown(engine::keys::Escape);
  app->RunFrame();
  app->RunFrame();
  ui->input().InjectKeyUp(engine::keys::Escape);
  ui->input().InjectDown({5, 5});
  app->RunFrame();
  // Frame one gives the key edge and the held state, frame two only the held state, frame three
  // the release and the touch.
  EXPECT_EQ(seen, (std::vector<std::string>{"back down", "held", "held", "back up", "touch"}));
  EXPECT_EQ(engine::Input::fingerReports().size(), 1u);
  EXPECT_EQ(engine::Screen::width(), 640);
  EXPECT_EQ(engine::Screen::height(), 1136);
  // Destroying the UI takes the current input and screen away, and the static queries must still
  // answer without them.
  ui.reset();
  EXPECT_EQ(engine::Input::current(), nullptr);
  EXPECT_EQ(engine::Screen::current(), nullptr);
  EXPECT_FALSE(engine::Input::anyKey());
}

}  // namespace
}  // namespace enginetest
