/*
 * Feeds fingers, text and keys into a headless UI scene and checks which widget reacts and how.
 * Input is injected first and delivered when a frame runs, so a test injects, runs a frame and
 * then reads the journal, a counter or the widget's state. The driver's Tap and PressButton need
 * no extra frame from the test. Positions are given from the centre of the design area with y
 * upwards, and Screen() turns them into screen points.
 */
#include "UiTestScene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiMessage.h"

namespace enginetest {
namespace {

using engine::Object;
using namespace engine::ui;

class UiRoutingTest : public UiTest {
 protected:
  UiRoutingTest() {
    // The target covers x from -100 to 100 and y from -140 to -60 at depth 2; the positions used
    // below are chosen against these edges.
    Quad* q = Make<Quad>(root, "ok", 200, 80, 0, -100, 2);
    button = Hit(&q->object());
    handlers = button->AddComponent<UiHandlers>();
    // One message serves both ends of a touch, and m.pressed tells press from release.
    handlers->On(kOnPress, [this](const UiMessage& m) {
      journal.push_back(m.pressed ? "press" : "release");
    });
    handlers->On(kOnClick, [this](const UiMessage&) { journal.push_back("click"); });
  }
  void Down(float x, float y) { ui->input().InjectDown(Screen(x, y)); }
  void MoveTo(float x, float y) { ui->input().InjectMove(Screen(x, y)); }
  void Up(float x, float y) { ui->input().InjectUp(Screen(x, y)); }
  void Frame() { app->RunFrame(); }

  Object* button;
  UiHandlers* handlers;
  std::vector<std::string> journal;
};

TEST_F(UiRoutingTest, PressReleaseAndClickGoToTheNamedHandlers) {
  Down(10, -100);
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"press"}));
  // The finger has moved by two points each way but is still on the widget, so the release also
  // makes a click.
  Up(12, -98);
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"press", "release", "click"}));
}

TEST_F(UiRoutingTest, ReleaseOutsideIsNoClickAndNothingUnderTheFingerGetsNothing) {
  Down(10, -100);
  Frame();
  MoveTo(10, 300);
  // The release still goes to the widget that was pressed, though the finger is now far above it.
  // Only the click depends on where the finger ends.
  Up(10, 300);
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"press", "release"}));
  journal.clear();
  // Down and up arrive within one frame, at a place where the scene has no widget.
  Down(0, 400);
  Up(0, 400);
  Frame();
  EXPECT_TRUE(journal.empty());
}

TEST_F(UiRoutingTest, ACoveringWidgetTakesTheTapAndGesturesSeeEveryFinger) {
  // Depth 50 puts the cover above the button at depth 2, and it fills the whole design area. The
  // button hears nothing, while the event system's finger signals still fire.
  Quad* cover = Make<Quad>(root, "cover", 640, 1136, 0, 0, 50);
  Hit(&cover->object());
  int downs = 0, moves = 0, ups = 0;
  engine::Vec2 lastDelta;
  events->onFingerDown.Add([&](const engine::FingerReport&) { ++downs; });
  events->onFingerMove.Add([&](const engine::FingerReport& r) {
    ++moves;
    lastDelta = r.delta;
  });
  events->onFingerUp.Add([&](const engine::FingerReport&) { ++ups; });
  Down(10, -100);
  Frame();
  MoveTo(12, -95);
  MoveTo(15, -90);
  Frame();
  Up(15, -90);
  Frame();
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(moves, 1);  // two motions in one frame: one report
  // The move is measured from the position in the previous frame: (10, -100) to (15, -90) gives
  // (5, 10), with the point in between dropped.
  EXPECT_EQ(lastDelta, (engine::Vec2{5, 10}));
  EXPECT_EQ(ups, 1);
}

TEST_F(UiRoutingTest, AFingerHeldStillIsALongPressOnce) {
  handlers->On(kOnLongPress, [this](const UiMessage&) { journal.push_back("long"); });
  int gestures = 0;
  events->onLongPress.Add([&](const engine::FingerReport&) { ++gestures; });
  Down(0, -100);
  app->RunFrames(10);  // 1/3 s
  EXPECT_EQ(journal, (std::vector<std::string>{"press"}));
  // Twenty frames are 2/3 s, so the long press falls between 1/3 s and 2/3 s of holding.
  app->RunFrames(10);
  EXPECT_EQ(journal, (std::vector<std::string>{"press", "long"}));
  app->RunFrames(30);
  Up(0, -100);
  Frame();
  // Holding for another 30 frames does not repeat the long press, and the release after it still
  // counts as a click.
  EXPECT_EQ(journal, (std::vector<std::string>{"press", "long", "release", "click"}));
  EXPECT_EQ(gestures, 1);
  journal.clear();
  Down(0, -100);
  Frame();
  // x = 40 is still on the widget, which reaches to 100, so it is the distance moved that cancels
  // the long press and not leaving the widget.
  MoveTo(40, -100);  // moved away: no long press
  app->RunFrames(30);
  EXPECT_EQ(journal, (std::vector<std::string>{"press"}));
  Up(40, -100);
  Frame();
}

TEST_F(UiRoutingTest, ButtonColoursAndDisabledButtonsIgnoreTaps) {
  Button* b = button->AddComponent<Button>();
  b->defaultColor = {1, 1, 1, 1};
  b->disabledColor = {0.5f, 0.5f, 0.5f, 1};
  int clicks = 0;
  b->onClick.Add([&] { ++clicks; });
  // The button tints the quad on its own object. The colour is read straight after SetEnabled, so
  // it must change without waiting for a frame.
  Quad* target = button->GetComponent<Quad>();
  driver->Tap(Screen(0, -100));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(target->color(), (engine::Color{1, 1, 1, 1}));
  b->SetEnabled(false);
  EXPECT_EQ(target->color(), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_FALSE(b->isEnabled());
  driver->Tap(Screen(0, -100));
  EXPECT_EQ(clicks, 1);
  b->SetEnabled(true);
  EXPECT_EQ(target->color(), (engine::Color{1, 1, 1, 1}));
  EXPECT_TRUE(driver->PressButton("UIRoot/ok"));
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiRoutingTest, ClicksPlayTheClickSoundAtTheUiClickVolume) {
  // The audio system and the click volume are shared by the whole process, so the end of the test
  // sets the volume back to 1 and shuts the audio down.
  auto& recorded = engine::AudioSystem::Shared().UseRecordingBackend();
  Button* b = button->AddComponent<Button>();
  // The clip holds no sound data; the test reads only what was asked of the backend.
  b->clickSound = engine::AudioClip::EffectFromBytes("se_click", {});
  Button::SetClickVolume(0.4f);
  driver->Tap(Screen(0, -100));
  ASSERT_EQ(recorded.log().size(), 1u);
  EXPECT_FLOAT_EQ(recorded.log()[0].volume, 0.4f);
  Button::SetClickVolume(0);
  driver->Tap(Screen(0, -100));
  // At volume 0 no play request is made at all, so the log still holds the one from the first tap.
  EXPECT_EQ(recorded.log().size(), 1u);
  Button::SetClickVolume(1);
  engine::AudioSystem::Shared().Shutdown();
}

// Labels and buttons are found by bare name or by path. ReadLabel gives the text as set, while
// ReadLabelPlain drops the colour tags and turns "\r\n" into "\n". A press counts only if the
// named widget is the topmost one at its place; otherwise the result is false and no message is
// sent.
TEST_F(UiRoutingTest, DriverPressesByNameOnlyWhatIsOnTopAndReadsLabels) {
  Label* label = Make<Label>(root, "title", 300, 40, 0, 200);
  label->SetText("[FFFF00]大富豪[-]\r\nへようこそ");
  EXPECT_EQ(UiTestDriver::ReadLabel("title"), "[FFFF00]大富豪[-]\r\nへようこそ");
  EXPECT_EQ(UiTestDriver::ReadLabelPlain("UIRoot/title"), "大富豪\nへようこそ");
  EXPECT_FALSE(UiTestDriver::ReadLabel("missing"));
  EXPECT_TRUE(driver->PressButton("ok"));
  EXPECT_EQ(journal.back(), "click");
  Quad* cover = Make<Quad>(root, "dialog_bg", 640, 1136, 0, 0, 50);
  Hit(&cover->object());
  journal.clear();
  EXPECT_FALSE(driver->PressButton("ok"));
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(driver->PressButton("nothing"));
}

TEST_F(UiRoutingTest, InputFieldFocusTypingChangeAndSubmit) {
  Label* shown = Make<Label>(root, "name", 300, 50, 0, 200);
  Object* fieldObj = &shown->object();
  Hit(fieldObj);
  InputField* field = fieldObj->AddComponent<InputField>();
  field->label = shown;
  field->defaultText = "名前を入力";
  // The limit counts characters, not bytes: "大富" plus "豪ab" becomes "大富豪a", and "b" is dropped.
  field->characterLimit = 4;
  std::vector<std::string> changes, submits;
  field->onChange.Add([&](const std::string& v) { changes.push_back(v); });
  field->onSubmit.Add([&](const std::string& v) { submits.push_back(v); });
  Frame();
  EXPECT_EQ(shown->text(), "名前を入力");

  ui->input().InjectText("x");  // no focus yet: typing goes nowhere
  Frame();
  EXPECT_TRUE(changes.empty());

  driver->Tap(Screen(0, 200));
  EXPECT_TRUE(field->isSelected());
  EXPECT_EQ(InputField::focused(), field);
  ui->input().InjectText("大富");
  Frame();
  ui->input().InjectText("豪ab");  // the limit keeps four characters
  Frame();
  EXPECT_EQ(field->value(), "大富豪a");
  ui->input().InjectKeyDown(engine::keys::Backspace);
  Frame();
  // Backspace and Return go down in separate frames, so the submitted value is the one already
  // shortened to "大富豪".
  ui->input().InjectKeyUp(engine::keys::Backspace);
  ui->input().InjectKeyDown(engine::keys::Return);
  Frame();
  // One change is reported for each frame that altered the value, not one per character; Return
  // adds none.
  EXPECT_EQ(changes, (std::vector<std::string>{"大富", "大富豪a", "大富豪"}));
  EXPECT_EQ(submits, (std::vector<std::string>{"大富豪"}));
  EXPECT_EQ(shown->text(), "大富豪");

  driver->Tap(Screen(0, 500));  // a tap elsewhere takes the focus away
  EXPECT_FALSE(field->isSelected());
  EXPECT_EQ(InputField::focused(), nullptr);
  // An empty value brings the default text back into the label, although value and label text are
  // otherwise the same here.
  field->SetValue("");
  EXPECT_EQ(shown->text(), "名前を入力");
}

// Every root sees every finger: one that finds nothing under it leaves the focus of an input
// in another root alone, while a tap on nothing in the input's own root still takes it.
TEST_F(UiRoutingTest, AnotherRootsEmptyTapKeepsTheFocusOfAnInput) {
  Label* shown = Make<Label>(root, "name", 300, 50, 0, 200);
  Hit(&shown->object());
  InputField* field = shown->object().AddComponent<InputField>();
  field->label = shown;
  Object* over = Object::Create("OverRoot");
  over->AddComponent<UiRoot>();
  over->AddComponent<UiCamera>();
  over->AddComponent<UiEventSystem>();
  // The banner covers y from -568 to -468 at the bottom, so the second root has something to touch
  // but finds nothing under the taps at 200 and 500.
  Hit(&Make<Quad>(over, "banner", 640, 100, 0, -518, 1)->object());
  Frame();

  driver->Tap(Screen(0, 200));
  EXPECT_TRUE(field->isSelected());
  ui->input().InjectText("7");
  Frame();
  EXPECT_EQ(field->value(), "7");
  driver->Tap(Screen(0, 500));  // nothing in either root
  EXPECT_FALSE(field->isSelected());
}

// The validator is asked for each typed character with the text so far and the position it would
// take. The string it returns is inserted in place of the character, and an empty optional refuses
// it.
TEST_F(UiRoutingTest, InputFieldValidatorSeesEachTypedCharacterAtItsPosition) {
  Label* shown = Make<Label>(root, "id", 300, 50, 0, 200);
  Hit(&shown->object());
  InputField* field = shown->object().AddComponent<InputField>();
  field->label = shown;
  field->characterLimit = 5;
  std::vector<std::string> seen;
  // Digits only, a blank at position 2, and "x" typed as "X".
  field->onValidate = [&](const std::string& text, int position,
                          std::string_view c) -> std::optional<std::string> {
    seen.push_back(text + "|" + std::to_string(position) + "|" + std::string(c));
    if (c == "x") return std::string("X");
    if (position == 2) return c == " " ? std::optional<std::string>(" ") : std::nullopt;
    if (c.size() == 1 && c[0] >= '0' && c[0] <= '9') return std::string(c);
    return std::nullopt;
  };
  std::vector<std::string> changes;
  field->onChange.Add([&](const std::string& v) { changes.push_back(v); });
  Frame();
  driver->Tap(Screen(0, 200));
  const struct {
    const char* typed;
    const char* value;
  } cases[] = {{"1a", "1"}, {"大", "1"},      {"2", "12"},
               {"3", "12"}, {" x9", "12 X9"}, {"7", "12 X9"}};
  for (const auto& c : cases) {
    ui->input().InjectText(c.typed);
    Frame();
    EXPECT_EQ(field->value(), c.value) << c.typed;
  }
  // Input that leaves the value as it was, such as "大" or "3", reports no change.
  EXPECT_EQ(changes, (std::vector<std::string>{"1", "12", "12 X9"}));
  EXPECT_EQ(seen[1], "1|1|a");
  // A multi-byte character arrives whole, as one call and at one position.
  EXPECT_EQ(seen[2], "1|1|大");
  field->SetValue("ab");  // set by code: not filtered
  EXPECT_EQ(field->value(), "ab");
}

TEST_F(UiRoutingTest, SliderFollowsPressAndDrag) {
  Quad* track = Make<Quad>(root, "volume", 200, 20, 0, 300);
  Hit(&track->object());
  Slider* slider = track->object().AddComponent<Slider>();
  Quad* fill = Make<Quad>(&track->object(), "fill", 200, 20);
  slider->foreground = fill;
  // Eleven steps include both ends, so the value moves in tenths.
  slider->numberOfSteps = 11;
  std::vector<float> values;
  slider->onChange.Add([&](float v) { values.push_back(v); });
  // The track runs from x = -100 to 100, so -60 is 40 / 200 = 0.2.
  Down(-60, 300);  // a fifth along
  Frame();
  EXPECT_NEAR(slider->value(), 0.2f, 1e-5);  // nearest of 11 steps
  MoveTo(100, 300);
  Frame();
  Up(100, 300);
  Frame();
  EXPECT_NEAR(slider->value(), 1.0f, 1e-5);
  EXPECT_EQ(fill->width(), 200);
  // One change for the press and one for the drag; the release at the same place adds none.
  EXPECT_EQ(values.size(), 2u);
}

}  // namespace
}  // namespace enginetest
