// The user's dealt hand at a headless table: a hand view with one card sprite per card, the
// hand input with its time bank and every provider's buttons, and finger reports sent at the
// screen points where the cards are drawn.
#pragma once

#include <string>
#include <vector>

#include "InputFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/storage/Config.h"
#include "foundation/ui/DialogInfomation.h"
#include "foundation/ui/UiArt.h"
#include "foundation/ui/UiBuild.h"
#include "rules/DfCard.h"
#include "rules/DfGame.h"
#include "rules/DfMeld.h"
#include "rules/DfPlayer.h"
#include "table/ActionTimer.h"
#include "table/CardInput.h"
#include "table/CardSprite.h"
#include "table/TefudaView.h"
#include "table/UserInput.h"
#include "table/UserInputProviderAction.h"
#include "table/UserInputProviderSwap.h"
#include "table/UserInputProviderWatashi.h"

namespace daifugo::testing {

// Wires a complete hand input by hand and lets tests speak of cards by name. A test calls Deal
// first, which creates the sprites and starts the input, then sends touches and reads the outcome
// back as comma-separated names. A name is resolved to its CardInput, that to a screen point, and
// each injected touch is followed by a frame so that the input handles it. The scene objects hang
// below uiRootObject and the providers belong to the input, so the raw pointers here own nothing
// and are valid only while the table exists.
class HandFixture : public InputFixture {
 protected:
  static constexpr int kCardWidth = 104;
  static constexpr int kCardHeight = 144;

  HandFixture() : audio(engine::AudioSystem::Shared().UseRecordingBackend()) {
    // Config is one shared instance for the process, so it is reset before the hand is built and
    // again in the destructor; otherwise a setting changed by one test would reach the next.
    Config::instance() = Config();
    handObject = engine::Object::Create("Tefuda", uiRootObject);
    handObject->SetLocalPosition({0, -420, 0});
    hand = handObject->AddComponent<TefudaView>();

    engine::Object* o = engine::Object::Create("UserInput", uiRootObject);
    input = o->AddComponent<UserInput>();
    input->tefuda = hand;
    // The clip already exists here, because member initialisers run before the constructor body.
    input->seTouch = touch;
    input->actionTimer = o->AddComponent<ActionTimer>();
    input->actionTimer->Init(true, false);
    input->actionTimer->SetTimeAddMax(20);
    input->actionTimer->ResetTimer(true);

    action = input->providerAction.get();
    action->buttonDasu = Button("ButtonDasu", "button_red", "出す", 170);
    action->buttonPass = Button("ButtonPass", "button_blue", "パス", -170);
    action->buttonCancel = Button("ButtonCancel", "button_gray", "取消", -170);
    swap = input->providerSwap.get();
    swap->buttonKoukan = Button("ButtonKoukan", "button_green", "交換する", 170);
    // The providers share buttons: one cancel button serves all three, one pass button serves the
    // action and watashi providers. Whatever one provider does to a shared button is therefore
    // visible to the others.
    swap->buttonCancel = action->buttonCancel;
    watashi = input->providerWatashi.get();
    watashi->buttonWatasu = Button("ButtonWatasu", "button_green", "渡す", 170);
    watashi->buttonSuteru = Button("ButtonSuteru", "button_red", "捨てる", 170);
    watashi->buttonPass = action->buttonPass;
    watashi->buttonCancel = action->buttonCancel;
    balloon = BuildBalloon();
    // One balloon for both providers, so a test reads the current text in one place whichever
    // provider is active.
    swap->dialogInfomation = balloon;
    watashi->dialogInfomation = balloon;
    Frames(2);
  }
  // This body runs before the base destructor takes the table down, so components being destroyed
  // already see the default Config.
  ~HandFixture() override { Config::instance() = Config(); }

  // A table button above the hand, hidden.
  engine::Object* Button(const std::string& name, const std::string& sprite,
                         const std::string& caption, float x) {
    engine::Object& b =
        uibuild::ButtonChild(*uiRootObject, name, sprite, caption, 200, 80, 20, x, -200, nullptr)
            ->object();
    // Starts inactive, so Shown becomes true only once something has switched the button on.
    b.SetActive(false);
    return &b;
  }
  DialogInfomation* BuildBalloon() {
    engine::Object* root = engine::Object::Create("DialogInfomation", uiRootObject);
    DialogInfomation::Build(*root);
    return root->GetComponent<DialogInfomation>();
  }

  // The table's green felt under everything, for pictures.
  void LayFelt() {
    engine::Object* felt = engine::Object::Create("Felt", uiRootObject);
    felt->SetSiblingIndex(0);
    auto* sprite = felt->AddComponent<engine::ui::Sprite>();
    sprite->SetAtlas(UiArt::Atlas("ui"));
    sprite->SetSpriteName("white");
    sprite->SetSize(640, 1136);
    sprite->SetDepth(-100);
    sprite->SetColor(engine::Color::FromBytes(40, 120, 72));
  }

  // Deals the cards (names as "S03,H03,...") to the user's seat and the hand view.
  void Deal(const std::string& names) {
    player.hand.clear();
    player.init(game.rule);
    player.AddHand(DfCard::GetCards(names));
    // Walks player.hand and not the given names, so the sprites follow the order in which the
    // player keeps the cards.
    for (const DfCard* card : player.hand) {
      engine::Object* o = engine::Object::Create(card->ToString(), handObject);
      auto* sprite = o->AddComponent<engine::ui::Sprite>();
      sprite->SetAtlas(UiArt::Atlas("cards"));
      sprite->SetSize(kCardWidth, kCardHeight);
      o->AddComponent<engine::ui::BoxCollider>();
      auto* cardSprite = o->AddComponent<CardSprite>();
      cardSprite->SetCard(card);
      // Appends to the view's list without clearing it, so Deal expects an empty view: one deal
      // per fixture.
      hand->cards().emplace_back(cardSprite);
    }
    hand->ResetPosition(true, nullptr);
    input->Init(true);
    // PointOn reads where a card is at that moment, so the layout has to be at rest before a test
    // aims at one.
    Settle();
  }
  void FieldHolds(const std::string& names, DfMeld::Type type) {
    DfMeld meld;
    // The caller names the type, so the cards passed in have to fit it. The meld goes to the back
    // of game.field, which makes the last call the newest entry.
    meld.type = type;
    for (const DfCard* card : DfCard::GetCards(names)) meld.addCard(card);
    game.field.push_back(meld);
  }

  CardInput* InputOf(const std::string& name) {
    for (CardInput* i : input->cardInputs()) {
      // Compares pointers, which works because DfCard::GetCard and the dealt cards refer to the
      // same shared card objects.
      if (i->card() == DfCard::GetCard(name)) return i;
    }
    ADD_FAILURE() << "no card input for " << name;
    // Reached only for a card that was not dealt. PointOn and Dark dereference the result, so
    // their names must come from the current deal.
    return nullptr;
  }
  // A point on the card's left strip, which the card to its right never covers.
  engine::Vec2f PointOn(const std::string& name) {
    engine::Object& o = InputOf(name)->object();
    // Half of 104 is 52, so the local x is -44: 8 units inside the left edge, at mid-height. The
    // point is then converted to screen coordinates, which is what the injected touches use.
    const engine::Vec3 world = o.TransformPoint({-kCardWidth / 2.0f + 8, 0, 0});
    return uiRootObject->GetComponent<engine::ui::UiCamera>()->WorldToScreenPoint(
        {world.x, world.y});
  }
  // Lets layout moves finish.
  void Settle() { Frames(15); }
  // One frame per event keeps a press, a move and a release apart; the input sees them one after
  // another.
  void Down(engine::Vec2f p) {
    ui->input().InjectDown(p);
    Frames(1);
  }
  void MoveTo(engine::Vec2f p) {
    ui->input().InjectMove(p);
    Frames(1);
  }
  void Up(engine::Vec2f p) {
    ui->input().InjectUp(p);
    Frames(1);
  }
  void Tap(const std::string& name) {
    // The point is taken once, before the press, so the release lands on the same spot even if the
    // card moves when pressed.
    const engine::Vec2f p = PointOn(name);
    Down(p);
    Up(p);
    Settle();
  }
  static std::string Names(const std::vector<const DfCard*>& cards) {
    std::string text;
    for (const DfCard* card : cards) {
      // The separator goes in front of every card but the first, so no cards give an empty text
      // and two give "S03,H03", the form Deal accepts.
      if (!text.empty()) text.push_back(',');
      text.append(card->ToString());
    }
    return text;
  }
  // The selected cards, as "S03,H03" in card-id order.
  std::string Selected() const { return Names(input->GetSelectedCards()); }
  // The cards that may be touched now.
  std::string Touchable() const {
    // Keeps the order of cardInputs(); nothing is sorted here.
    std::vector<const DfCard*> cards;
    for (CardInput* i : input->cardInputs()) {
      if (i->selectable()) cards.push_back(i->card());
    }
    return Names(cards);
  }
  bool Dark(const std::string& name) { return InputOf(name)->sprite()->dark(); }
  static bool Shown(const engine::Ref<engine::Object>& button) {
    // A button that was never assigned counts as hidden.
    return button && button->activeSelf();
  }
  int TouchSounds() const {
    int n = 0;
    // Adds 1 for each effect in the whole log, whichever clip it was. Tests that care about one
    // touch should compare the counts before and after it.
    for (const auto& e : audio.log())
      n += e.what == engine::RecordingAudioBackend::Entry::What::Effect;
    return n;
  }

  // Declared before touch on purpose: members are initialised in this order, so the recording
  // backend is in place when the clip is created.
  engine::RecordingAudioBackend& audio;
  std::shared_ptr<engine::AudioClip> touch =
      engine::AudioClip::EffectFromBytes("touch", std::vector<std::uint8_t>{1, 2, 3});
  DfGame game;
  DfPlayer player{0};
  engine::Object* handObject = nullptr;
  TefudaView* hand = nullptr;
  UserInput* input = nullptr;
  UserInputProviderAction* action = nullptr;
  UserInputProviderSwap* swap = nullptr;
  UserInputProviderWatashi* watashi = nullptr;
  DialogInfomation* balloon = nullptr;
};

}  // namespace daifugo::testing
