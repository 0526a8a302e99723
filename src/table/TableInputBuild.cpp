/*
 * Builds the user's input side of a table under the UI root: one object carries the hub, its
 * providers and the timer, while the buttons, balloon and choice windows are objects beside it.
 * Build adds the components first and wires the buttons afterwards, because the wiring reads the
 * providers off the hub and stores the new buttons in them. Clicks then run the other way: a
 * button's lambda finds the hub through a Ref and calls the provider concerned.
 */
#include "table/TableInputBuild.h"

#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "foundation/ui/DialogInfomation.h"
#include "foundation/ui/UiBuild.h"
#include "table/ActionTimer.h"
#include "table/ActionTimerView.h"
#include "table/DialogBomberSentaku.h"
#include "table/DialogKakumeiSentaku.h"
#include "table/TefudaView.h"
#include "table/UserInput.h"
#include "table/UserInputDrag.h"
#include "table/UserInputProviderAction.h"
#include "table/UserInputProviderBomber.h"
#include "table/UserInputProviderIdle.h"
#include "table/UserInputProviderKakumeiSentaku.h"
#include "table/UserInputProviderSwap.h"
#include "table/UserInputProviderWatashi.h"

namespace daifugo {
namespace {

// One row and two x positions serve all six buttons: pass and cancel share the left spot, the
// other four the right one. Buttons at one spot overlap, which is why each starts inactive.
constexpr float kButtonY = -262;
constexpr float kRightX = 170;
constexpr float kLeftX = 0;

// A table button above the hand, hidden until an input shows it.
engine::Object* InputButton(engine::Object& parent, const std::string& name,
                            const std::string& sprite, const std::string& caption, float x,
                            std::function<void()> onClick) {
  engine::Object& b = uibuild::ButtonChild(parent, name, sprite, caption, 160, 64, 40, x, kButtonY,
                                           std::move(onClick))
                          ->object();
  b.SetActive(false);
  return &b;
}

// The pass and cancel buttons serve several inputs: the open one answers.
void WireSharedButtons(engine::Object& root, UserInput& input) {
  // The lambdas outlive this call, so they hold a Ref instead of the raw reference; it reads null
  // once the hub is gone, and the click is then dropped.
  engine::Ref<UserInput> self(&input);
  auto* action = input.providerAction.get();
  auto* watashi = input.providerWatashi.get();
  auto* swap = input.providerSwap.get();
  action->buttonPass = InputButton(root, "ButtonPass", "button_blue", "パス", kLeftX, [self] {
    UserInput* in = self.get();
    if (!in) return;
    // The receiver is picked at click time from the hub's current provider. Whatever is not
    // matched here falls through to the action provider.
    if (in->provider() == in->providerWatashi.get()) {
      in->providerWatashi->OnPass();
    } else {
      in->providerAction->OnPass();
    }
  });
  action->buttonCancel = InputButton(root, "ButtonCancel", "button_gray", "取消", kLeftX, [self] {
    UserInput* in = self.get();
    if (!in) return;
    if (in->provider() == in->providerWatashi.get()) {
      in->providerWatashi->OnCancel();
    } else if (in->provider() == in->providerSwap.get()) {
      in->providerSwap->OnCancel();
    } else {
      in->providerAction->OnCancel();
    }
  });
  // These are the same objects, not second buttons, so hiding one for one provider hides it for
  // the others too. Swap gets the cancel button only.
  watashi->buttonPass = action->buttonPass;
  watashi->buttonCancel = action->buttonCancel;
  swap->buttonCancel = action->buttonCancel;
}

// Each of these buttons belongs to one provider and calls it directly, without asking which
// provider is current.
void WireOwnButtons(engine::Object& root, UserInput& input) {
  engine::Ref<UserInput> self(&input);
  input.providerAction->buttonDasu =
      InputButton(root, "ButtonDasu", "button_red", "出す", kRightX, [self] {
        if (UserInput* in = self.get()) in->providerAction->OnDasu();
      });
  input.providerSwap->buttonKoukan =
      InputButton(root, "ButtonKoukan", "button_green", "交換する", kRightX, [self] {
        if (UserInput* in = self.get()) in->providerSwap->OnKoukan();
      });
  input.providerWatashi->buttonWatasu =
      InputButton(root, "ButtonWatasu", "button_green", "渡す", kRightX, [self] {
        if (UserInput* in = self.get()) in->providerWatashi->OnWatasu();
      });
  input.providerWatashi->buttonSuteru =
      InputButton(root, "ButtonSuteru", "button_red", "捨てる", kRightX, [self] {
        if (UserInput* in = self.get()) in->providerWatashi->OnSuteru();
      });
}

}  // namespace

// The returned pointers do not own anything: they point to components on objects under uiRoot and
// are good only as long as those objects live.
TableInputBuild::Parts TableInputBuild::Build(engine::Object& uiRoot, TefudaView& hand,
                                              ActionTimerView& gauge) {
  Parts parts;
  engine::Object* balloonRoot = engine::Object::Create("DialogInfomation", &uiRoot);
  balloonRoot->SetLocalPosition({0, -10, 0});
  DialogInfomation::Build(*balloonRoot);
  parts.dialogInfomation = balloonRoot->GetComponent<DialogInfomation>();

  engine::Object* o = engine::Object::Create("UserInput", &uiRoot);
  UserInput* input = o->AddComponent<UserInput>();
  // The scene is built in one batch, so the hub wakes later: its parts are added here.
  input->drag = o->AddComponent<UserInputDrag>();
  input->providerIdle = o->AddComponent<UserInputProviderIdle>();
  input->providerAction = o->AddComponent<UserInputProviderAction>();
  input->providerSwap = o->AddComponent<UserInputProviderSwap>();
  input->providerWatashi = o->AddComponent<UserInputProviderWatashi>();
  input->providerKakumei = o->AddComponent<UserInputProviderKakumeiSentaku>();
  input->providerBomber = o->AddComponent<UserInputProviderBomber>();
  input->tefuda = &hand;
  input->actionTimer = o->AddComponent<ActionTimer>();
  input->actionTimer->view = &gauge;
  // Read once, here, so the gauge must already have its infinity part when Build is called.
  input->actionTimer->viewInfinity = gauge.infinity;
  // Both wiring calls dereference the providers without a null check, so they must come after the
  // AddComponent lines above.
  WireSharedButtons(uiRoot, *input);
  WireOwnButtons(uiRoot, *input);
  input->providerSwap->dialogInfomation = parts.dialogInfomation;
  input->providerWatashi->dialogInfomation = parts.dialogInfomation;

  engine::Object* bomberRoot = engine::Object::Create("Bomber", &uiRoot);
  input->providerBomber->dialog = DialogBomberSentaku::Build(*bomberRoot);
  engine::Object* kakumeiRoot = engine::Object::Create("Kakumei", &uiRoot);
  // The revolution window shares the balloon with the swap and watashi providers, so the balloon
  // has to be built before it.
  input->providerKakumei->dialog =
      DialogKakumeiSentaku::Build(*kakumeiRoot, parts.dialogInfomation);
  parts.userInput = input;
  return parts;
}

}  // namespace daifugo
