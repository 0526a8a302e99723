// The "Tutorial" scene: the table's felt, pile, banners, field marks and four seat panels, the
// user's hand input with its buttons, the lesson's own buttons and its three balloons.
#include "engine/Object.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRoot.h"
#include "foundation/ui/DialogInfomation.h"
#include "foundation/ui/FoundationTemplates.h"
#include "foundation/ui/UiBuild.h"
#include "screens/tutorial/RoundResultTutorail.h"
#include "screens/tutorial/TutorialArrow.h"
#include "screens/tutorial/TutorialController.h"
#include "table/ActionTimer.h"
#include "table/ButtonInGame.h"
#include "table/FieldStatusView.h"
#include "table/PlayerInfoView.h"
#include "table/PopupView.h"
#include "table/SutefudaView.h"
#include "table/TableTemplates.h"
#include "table/TefudaView.h"
#include "table/UserInput.h"
#include "table/UserInputProviderAction.h"
#include "table/UserInputProviderSwap.h"

namespace daifugo {
namespace {

// One seat's layout. The index in kPlaces is also the seat number and the player id, because
// ViewOf picks the panel by id.
struct SeatPlace {
  float x, y;       // the panel
  float hx, hy;     // its hand, in the panel's space
  float handScale;  // opponents' hands are small
};
// The user at the bottom, then clockwise: right, top, left.
constexpr SeatPlace kPlaces[] = {{-235, -250, 235, -160, 1.0f},
                                 {245, 110, -70, 125, 0.4f},
                                 {0, 420, 0, -125, 0.4f},
                                 {-245, 110, 70, 125, 0.4f}};

// A table button drawn from the table's button art; hidden until a step shows it.
engine::Object* TableButton(engine::Object& parent, const std::string& name,
                            const std::string& sprite, int width, int height, float x, float y,
                            std::function<void()> onClick) {
  engine::ui::Sprite* body =
      uibuild::SpriteChild(parent, name, "buttons", sprite, width, height, 40, x, y);
  engine::Object& o = body->object();
  o.AddComponent<engine::ui::BoxCollider>();
  auto* button = o.AddComponent<engine::ui::Button>();
  // An empty onClick adds no handler.
  if (onClick) button->onClick += std::move(onClick);
  o.AddComponent<ButtonInGame>();
  // Callers that want the button visible from the start must activate it themselves, as the rule
  // and config buttons do.
  o.SetActive(false);
  return &o;
}

// A lesson balloon: a dark rounded window with white text, so that the highlighted words of a
// message show yellow.
DialogInfomation* Balloon(engine::Object& parent, const std::string& name, float y, int width,
                          int height, int fontSize, int depth) {
  using namespace uibuild;
  engine::Object* root = Child(parent, name, 0, y);
  // Each balloon has a panel of its own, so its depth orders the whole window: 55 for the big
  // balloon against 50 for the other two.
  root->AddComponent<engine::ui::Panel>()->depth = depth;
  auto* balloon = root->AddComponent<DialogInfomation>();
  engine::Object* window = Child(*root, "Window");
  SpriteChild(*window, "Frame", "ui", "dialog_window", width, height, 1)
      ->SetColor(engine::Color::FromBytes(22, 34, 52, 235));
  // The text area is smaller than the frame, leaving 24 units free at each side and 18 above and
  // below: a 520 by 280 window gets a 472 by 244 label.
  engine::ui::Label* text =
      LabelChild(*window, "Message", "", fontSize, width - 48, height - 36, 2, 0, 0);
  text->spacingY = 6;
  balloon->message = text;
  balloon->window = window;
  // Hidden until a step calls Open.
  root->SetActive(false);
  return balloon;
}

}  // namespace

// Builds the scene from the root down. The controller is created early because the later parts are
// stored in its fields, and the click handlers need a Ref to it.
void TutorialController::BuildScene() {
  using namespace uibuild;
  // The arrow and result templates are later created by name through CreateTemplate, so they are
  // registered before anything can ask for them.
  FoundationTemplates::EnsureRegistered();
  TableTemplates::EnsureRegistered();
  TutorialArrow::EnsureRegistered();
  RoundResultTutorail::EnsureRegistered();

  engine::Object* uiRoot = engine::Object::Create("UIRoot");
  uiRoot->SetTag("UIRoot");
  uiRoot->AddComponent<engine::ui::UiRoot>()->SetScreenSize(640, 1136);
  uiRoot->AddComponent<engine::ui::UiCamera>();
  uiRoot->AddComponent<engine::ui::UiEventSystem>();
  engine::Object* controllerObject = engine::Object::Create("TutorialController");
  controllerObject->SetTag("GameController");
  auto* c = controllerObject->AddComponent<TutorialController>();
  c->roundResultTemplate = std::string(RoundResultTutorail::kTemplate);
  c->arrowTemplate = std::string(TutorialArrow::kTemplate);
  c->sePass = engine::SoundLibrary::Effect("se_pass");
  engine::Ref<TutorialController> self(c);
  // Turns a member function into a click handler. The Ref is checked at each click, so a button
  // that outlives the controller does nothing.
  const auto call = [self](void (TutorialController::*handler)()) {
    return [self, handler] {
      if (TutorialController* t = self.get()) (t->*handler)();
    };
  };

  engine::ui::Sprite* felt = SpriteChild(*uiRoot, "Felt", "table", "table_bg", 640, 1136, -10);
  felt->SetColor(engine::Color::FromBytes(40, 120, 72));
  // The banners come before the pile because SutefudaView::Build takes the popup.
  c->popup = &PopupView::Build(*engine::Object::Create("Popup", uiRoot));
  engine::Object* pileObject = Child(*uiRoot, "Sutefuda", 0, 40);
  c->sutefuda = &SutefudaView::Build(*pileObject, c->popup.get());
  engine::Object* statusObject = Child(*uiRoot, "FieldStatus", -232, 530);
  c->fieldStatus = &FieldStatusView::Build(*statusObject, felt);

  // The loop order fixes the order of playerViews: seat 0 is the user, and ViewOf relies on index
  // i being the panel of player id i.
  for (int i = 0; i < 4; ++i) {
    const SeatPlace& place = kPlaces[i];
    engine::Object* o = Child(*uiRoot, "Seat" + std::to_string(i), place.x, place.y);
    PlayerInfoView& panel = PlayerInfoView::Build(*o, i == 0);
    engine::Object& hand = panel.tefuda->object();
    // The hand position is relative to the panel. For the user, -235 + 235 and -250 - 160 put the
    // hand at 0, -410, centred at the bottom; for seat 1, 245 - 70 and 110 + 125 give 175, 235.
    hand.SetLocalPosition({place.hx, place.hy, 0});
    hand.SetLocalScale({place.handScale, place.handScale, 1});
    // The view's default scale must match the scale just set, 1.0 for the user and 0.4 for the
    // others.
    panel.tefuda->scaleDefult = hand.localScale();
    // Off only for the user's own hand.
    panel.tefuda->shuffle = i != 0;
    c->playerViews.push_back(&panel);
  }

  // The user's hand input and the buttons its inputs show.
  engine::Object* inputObject = Child(*uiRoot, "UserInput");
  // The providers that take buttons are added first; the hand input finds them when it wakes.
  auto* providerAction = inputObject->AddComponent<UserInputProviderAction>();
  auto* providerSwap = inputObject->AddComponent<UserInputProviderSwap>();
  auto* input = inputObject->AddComponent<UserInput>();
  // The input works on the same hand view as the panel of seat 0. Both keep track of the cards, so
  // a step that takes cards from the view also has to tell the input.
  input->tefuda = c->playerViews.front()->tefuda;
  input->actionTimer = inputObject->AddComponent<ActionTimer>();
  input->seTouch = engine::SoundLibrary::Effect("se_touch");
  c->userInput = input;
  engine::Ref<UserInput> in(input);
  // The provider is looked up through the input at click time, since the input finds its providers
  // only when it wakes, after these handlers are made.
  const auto action = [in](void (UserInputProviderAction::*handler)()) {
    return [in, handler] {
      if (UserInput* u = in.get()) (u->providerAction.get()->*handler)();
    };
  };
  engine::Object* buttons = Child(*uiRoot, "Buttons");
  // ButtonDasu, ButtonPass and ButtonKoukan share the place 150, -120, so two of them shown
  // together would cover each other.
  engine::Object* dasu = TableButton(*buttons, "ButtonDasu", "b_dasu", 180, 80, 150, -120,
                                     action(&UserInputProviderAction::OnDasu));
  engine::Object* pass = TableButton(*buttons, "ButtonPass", "b_pass", 180, 80, 150, -120,
                                     action(&UserInputProviderAction::OnPass));
  // One cancel button serves both providers; whether the swap provider is open decides which of
  // them gets the click.
  engine::Object* cancel =
      TableButton(*buttons, "ButtonCancel", "b_cancel", 180, 80, -60, -120, [in] {
        UserInput* u = in.get();
        if (!u) return;
        if (u->providerSwap->isOpen()) {
          u->providerSwap->OnCancel();
        } else {
          u->providerAction->OnCancel();
        }
      });
  engine::Object* koukan =
      TableButton(*buttons, "ButtonKoukan", "b_koukan", 180, 80, 150, -120, [in] {
        if (UserInput* u = in.get()) u->providerSwap->OnKoukan();
      });
  providerAction->buttonDasu = dasu;
  providerAction->buttonPass = pass;
  providerAction->buttonCancel = cancel;
  providerSwap->buttonKoukan = koukan;
  providerSwap->buttonCancel = cancel;
  // Kept by the controller too, because TutorialActionInput hangs the arrow on this button when
  // the scripted move is a pass.
  c->buttonPass = pass->GetComponent<ButtonInGame>();

  // The lesson's own buttons.
  c->buttonReady = TableButton(*buttons, "ButtonReady", "b_ready", 240, 88, 0, -60,
                               call(&TutorialController::OnButtonReadyGame))
                       ->GetComponent<ButtonInGame>();
  // Placed 100 below the ready button; with a height of 88 this leaves a gap of 12.
  c->buttonExitRoom = TableButton(*buttons, "ButtonExitRoom", "b_exit", 240, 88, 0, -160,
                                  call(&TutorialController::OnButtonExitRoom))
                          ->GetComponent<ButtonInGame>();
  engine::Object* rule = TableButton(*buttons, "ButtonRule", "b_rule", 150, 64, 235, 530,
                                     call(&TutorialController::OnButtonRule));
  rule->SetActive(true);
  c->buttonRule = rule;
  TableButton(*buttons, "ButtonConfig", "b_config", 150, 64, 235, 460,
              call(&TutorialController::OnButtonConfig))
      ->SetActive(true);

  c->dialogCenter = Balloon(*uiRoot, "DialogCenter", 110, 520, 280, 28, 50);
  c->dialogTop = Balloon(*uiRoot, "DialogTop", 190, 600, 200, 24, 50);
  // The large window lies over a cover that takes every touch: a tap there dismisses it.
  DialogInfomation* big = Balloon(*uiRoot, "DialogCenterBig", 60, 600, 560, 27, 55);
  // The cover is a child of a balloon placed at y 60, so its own y of -60 brings it back to the
  // screen centre, where 640 by 1136 fills the whole screen. Its depth 0 keeps it under the frame
  // at 1 and the text at 2.
  engine::ui::Sprite* cover = SpriteChild(big->object(), "Bg", "ui", "black", 640, 1136, 0, 0, -60);
  cover->SetAlpha(0.45f);
  // The cover was added after the window, so it is moved to the front of the child list.
  cover->object().SetSiblingIndex(0);
  cover->object().AddComponent<engine::ui::BoxCollider>();
  cover->object().AddComponent<engine::ui::Button>()->onClick +=
      call(&TutorialController::OnWindowCenterBigBg);
  c->dialogCenterBig = big;
}

}  // namespace daifugo
