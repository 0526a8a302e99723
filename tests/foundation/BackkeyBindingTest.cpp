// The back key acts on the topmost bound button only, never through a dialog and never
// while a text input has the focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/TestDriver.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "foundation/ui/BackkeyBinding.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/TemplateCache.h"

namespace daifugo::testing {
namespace {

// Each test starts with one bound button, "Back", at depth 0, and a dialog fetched from the
// template cache but not opened. Every MakeButton button pushes its name into clicks, so that list
// shows which buttons reacted to the key and in what order.
class BackkeyBindingTest : public UiFixture {
 protected:
  BackkeyBindingTest() {
    back = MakeButton("Back", {-200, 400}, 0);
    back->AddComponent<BackkeyBinding>();
    dialog = controller->AddComponent<TemplateCache>()->Get<Dialog>();
    Frames(1);
  }
  engine::Object* MakeButton(const std::string& name, engine::Vec2f at, int depth) {
    engine::Object* o = engine::Object::Create(name, uiRootObject);
    o->SetLocalPosition({at.x, at.y, 0});
    auto* s = o->AddComponent<engine::ui::Sprite>();
    s->SetSize(120, 60);
    s->SetDepth(depth);
    o->AddComponent<engine::ui::BoxCollider>();
    // The name is captured by value because the parameter is only a reference to the caller's
    // string. The handler also holds the fixture pointer, so the fixture has to outlive the
    // button.
    o->AddComponent<engine::ui::Button>()->onClick += [this, name] { clicks.push_back(name); };
    return o;
  }
  // A frame runs after each injected event, so the press and the release are handled in different
  // frames.
  void Key(bool down) {
    if (down) {
      ui->input().InjectKeyDown(engine::keys::Escape);
    } else {
      ui->input().InjectKeyUp(engine::keys::Escape);
    }
    Frames(1);
  }
  void PressBack() {
    Key(true);
    Key(false);
  }
  engine::Object* back;
  Dialog* dialog;
  std::vector<std::string> clicks;
};

TEST_F(BackkeyBindingTest, AnUncoveredBoundButtonIsClicked) {
  PressBack();
  EXPECT_EQ(clicks, std::vector<std::string>{"Back"});
}

// Seven frames carry the dialog past its opening fade of six, and the four after the key cover the
// closing fade of three. The answer has therefore arrived by the time it is checked.
TEST_F(BackkeyBindingTest, TheDialogsNoAnswersAndTheScreenBeneathDoesNot) {
  std::vector<std::string> answers;
  dialog->Open("戻りますか？", true).onButtonNo += [&] { answers.push_back("no"); };
  Frames(7);
  PressBack();
  Frames(4);
  EXPECT_EQ(answers, std::vector<std::string>{"no"});
  EXPECT_TRUE(clicks.empty());
}

// With the opening skipped and skipAnimeNo set, the dialog is already gone when the press has been
// handled. The same key must still not reach the button beneath, which is the case an animated
// close would hide.
TEST_F(BackkeyBindingTest, ADialogClosedAtOnceDoesNotPassTheKeyOn) {
  std::vector<std::string> answers;
  dialog->Open("戻りますか？", true, true).onButtonNo += [&] { answers.push_back("no"); };
  dialog->skipAnimeNo = true;
  Frames(1);
  PressBack();
  EXPECT_EQ(answers, std::vector<std::string>{"no"});
  EXPECT_TRUE(clicks.empty());
}

TEST_F(BackkeyBindingTest, IgnoredWhileATextInputHasTheFocus) {
  engine::Object* field = engine::Object::Create("Field", uiRootObject);
  auto* input = field->AddComponent<engine::ui::InputField>();
  input->Select();
  PressBack();
  EXPECT_TRUE(clicks.empty());
  input->Deselect();
  PressBack();
  EXPECT_EQ(clicks, std::vector<std::string>{"Back"});
}

// The cover at depth 50 lies over the button when the key goes down, so no "down" is reported. The
// press is remembered all the same: once the cover is destroyed, the release yields "up" and a
// full click.
TEST_F(BackkeyBindingTest, PressRememberedUnderACoverReleasesAfterIt) {
  engine::Object* cover = engine::Object::Create("Cover", uiRootObject);
  auto* s = cover->AddComponent<engine::ui::Sprite>();
  s->SetSize(640, 1136);
  s->SetDepth(50);
  cover->AddComponent<engine::ui::BoxCollider>();
  std::vector<std::string> presses;
  auto* handlers = back->AddComponent<engine::ui::UiHandlers>();
  handlers->On(engine::ui::kOnPress, [&](const engine::ui::UiMessage& m) {
    presses.push_back(m.pressed ? "down" : "up");
  });
  Key(true);
  engine::Object::Destroy(cover);
  Key(false);
  EXPECT_EQ(presses, std::vector<std::string>{"up"});
  EXPECT_EQ(clicks, std::vector<std::string>{"Back"});
}

TEST_F(BackkeyBindingTest, ADisabledHitAreaIgnoresTheKey) {
  back->GetComponent<engine::ui::BoxCollider>()->SetEnabled(false);
  PressBack();
  EXPECT_TRUE(clicks.empty());
}

// The buttons sit 400 units apart and are 120 wide, so neither covers the other and both count as
// topmost.
TEST_F(BackkeyBindingTest, TwoUncoveredBoundButtonsBothReact) {
  engine::Object* other = MakeButton("Other", {200, 400}, 0);
  other->AddComponent<BackkeyBinding>();
  Frames(1);
  PressBack();
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(BackkeyBindingTest, EscapeThroughTheDriverIsTheBackKey) {
  engine::HeadlessRunner* none = nullptr;
  (void)none;
  Key(true);
  Key(false);
  EXPECT_EQ(clicks.size(), 1u);
}

}  // namespace
}  // namespace daifugo::testing
