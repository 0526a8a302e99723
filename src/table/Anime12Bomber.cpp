/*
 * Shows one card number as a timed fade in, hold and fade out. Build makes the hidden template,
 * Init gives it a number and an atlas, and Anime activates the object and returns the task that
 * plays it. Clear takes the atlas away again, so another Init is needed before the next showing.
 */
#include "table/Anime12Bomber.h"

#include <stdexcept>

#include "foundation/tween/MyTween.h"
#include "foundation/ui/UiBuild.h"

namespace daifugo {
namespace {

std::string FaceText(DfCard::Number number) {
  using N = DfCard::Number;
  switch (number) {
    case N::_11:
      return "J";
    case N::_12:
      return "Q";
    case N::_13:
      return "K";
    case N::_01:
      return "A";
    case N::_02:
      return "02";
    case N::JK:
      return "Joker";
    case N::BOTTOM:
    case N::TOP:
      break;
    default: {
      const int face = static_cast<int>(number) + 2;  // _03 is 1
      // Two digits are written out by hand: 3 gives "03" and 10 gives "10".
      return std::string(1, static_cast<char>('0' + face / 10)) +
             static_cast<char>('0' + face % 10);
    }
  }
  const char* name = number == N::BOTTOM ? "BOTTOM" : number == N::TOP ? "TOP" : "?";
  // Only values without a face get here, so a sentinel ends in an exception and not in a wrong
  // sprite name.
  throw std::invalid_argument(std::string("nuknown number=") + name);
}

}  // namespace

std::string Anime12Bomber::GetNumberStr(DfCard::Number number) {
  return "Q_bomber_number_L_" + FaceText(number);
}

void Anime12Bomber::Build(engine::Object& root) {
  auto* view = root.AddComponent<Anime12Bomber>();
  // No atlas yet: Init gives both sprites the atlas the banner view loaded for the numbers.
  auto* card = uibuild::Child(root, "Card")->AddComponent<engine::ui::Sprite>();
  card->SetSize(120, 168);
  // The number sits on the card and fades with it.
  auto* num = uibuild::Child(card->object(), "Number")->AddComponent<engine::ui::Sprite>();
  num->SetSize(80, 80);
  view->cardSp = card;
  view->numberSp = num;
  root.SetActive(false);
}

void Anime12Bomber::Init(DfCard::Number n, std::shared_ptr<engine::Atlas> atlas, int& depth) {
  number = n;
  if (engine::ui::Sprite* card = cardSp.get()) {
    card->SetAtlas(atlas);
    card->SetSpriteNamePixelPerfect("Q_bomber_card");
    card->SetDepth(depth);
  }
  if (engine::ui::Sprite* num = numberSp.get()) {
    num->SetAtlas(atlas);
    num->SetDepth(depth + 1);
    num->SetSpriteNamePixelPerfect(GetNumberStr(n));
  }
  // The caller's depth moves past both sprites: from 40 the card takes 40, the number 41, and the
  // next one starts at 42.
  depth += 2;
}

// A missing sprite or tween counts as not fading, so the waits in Play cannot hang on it.
bool Anime12Bomber::Fading(const engine::Ref<engine::ui::Sprite>& sprite) {
  engine::ui::Sprite* s = sprite.get();
  if (!s) return false;
  const MyTween* tw = s->object().GetComponent<MyTween>();
  return tw && tw->isRunning();
}

engine::Task Anime12Bomber::Anime(std::function<void(DfCard::Number)> onNumber) {
  // Shown before its task starts: a task of an inactive object never runs.
  object().SetActive(true);
  return Play(std::move(onNumber));
}

// The callback is taken by value because the task outlives the call that started it.
engine::Task Anime12Bomber::Play(std::function<void(DfCard::Number)> onNumber) {
  if (engine::ui::Sprite* card = cardSp.get()) {
    // Starts from transparent, so the card does not flash at full alpha before the fade.
    card->SetAlpha(0);
    MyTween::Add(card->object(), inTime).FadeIn();
  }
  while (Fading(cardSp)) co_await engine::NextFrame();
  // Runs after the fade in and before the hold, so what the caller does here happens while the
  // card is fully visible.
  if (onNumber) onNumber(number);
  co_await engine::Seconds(idleTime);
  if (engine::ui::Sprite* card = cardSp.get()) MyTween::Add(card->object(), outTime).FadeOut();
  while (Fading(cardSp)) co_await engine::NextFrame();
  object().SetActive(false);
}

void Anime12Bomber::Clear() {
  if (cardSp) cardSp->SetAtlas(nullptr);
  if (numberSp) numberSp->SetAtlas(nullptr);
}

}  // namespace daifugo
