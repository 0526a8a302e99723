/*
 * Draws one card and runs its flights. SetCard and SetReverse choose the sprite, and Move and
 * MoveAndRoll start tweens to a place in the parent's coordinates. Swap, Watashi and Tenpen set
 * swaping for the length of a flight and clear it in the finish handler, where the final face is
 * also set. changedReverse records a SetReverse call made during a flight, which Swap and Watashi
 * then respect.
 */
#include "table/CardSprite.h"

#include <cmath>

#include "engine/ui/BoxCollider.h"
#include "engine/ui/ColorTween.h"
#include "foundation/ui/UiArt.h"

namespace daifugo {
namespace {

constexpr float kSwapSeconds = 0.8f;
constexpr float kWatashiSeconds = 0.4f;
constexpr float kDarkSeconds = 0.3f;

// Into -180..180 degrees.
float NormalizeAngle(float degrees) {
  // fmod keeps the sign and stays within one turn, so a single correction is enough: 270 becomes
  // -90 and -190 becomes 170.
  float a = std::fmod(degrees, 360.0f);
  if (a > 180.0f) a -= 360.0f;
  if (a < -180.0f) a += 360.0f;
  return a;
}

char SuitLetter(DfCard::Suit suit) {
  switch (suit) {
    case DfCard::Suit::SPADE:
      return 'S';
    case DfCard::Suit::CLUB:
      return 'C';
    case DfCard::Suit::HEART:
      return 'H';
    case DfCard::Suit::DIAMOND:
      return 'D';
    case DfCard::Suit::JK:
      break;
  }
  return 'J';
}

// The face value 1..13 of a card's number (the enumeration is in strength order).
int FaceValue(DfCard::Number number) {
  const int strength = static_cast<int>(number);
  // Ace and two rank above the king in strength order, so strength + 2 does not give their face
  // value.
  if (number == DfCard::Number::_01) return 1;
  if (number == DfCard::Number::_02) return 2;
  return strength + 2;  // _03 is 1
}

}  // namespace

const engine::Color CardSprite::DARK_COLOR{0.7f, 0.7f, 0.7f, 1.0f};

std::string CardSprite::CardToSpName(const DfCard* card) {
  if (card == nullptr) return {};
  if (card->isJK()) return "JK";
  const int face = FaceValue(card->number);
  std::string name(1, SuitLetter(card->suit));
  // Two digits are written even below 10: the queen of hearts gives 1 and 2, so "H12", and a three
  // gives "03".
  name += static_cast<char>('0' + face / 10);
  name += static_cast<char>('0' + face % 10);
  return name;
}

void CardSprite::Build(engine::Object& root) {
  UiArt::AddSprite(root, std::string(kAtlas), std::string(SP_NAME_REVERSE), kWidth, kHeight, 0);
  root.AddComponent<engine::ui::BoxCollider>();
  root.AddComponent<CardSprite>();
}

void CardSprite::Awake() {
  t = &object();
  sprite = object().GetComponent<engine::ui::Sprite>();
  tween = object().GetComponent<MyTween>();
  // tween must be set from here on: Move returns it during a flight and Tenpen uses it directly.
  if (!tween) {
    tween = object().AddComponent<MyTween>();
    tween->SetEnabled(false);  // a tween component runs exactly while it has a pass to play
  }
}

void CardSprite::Start() {
  if (sprite) sprite->SetColor(engine::Color::White());
  if (auto* collider = object().GetComponent<engine::ui::BoxCollider>()) {
    // The hit area starts off; CardInput::Start turns it on for a card that takes touches.
    collider->SetEnabled(false);
  }
}

void CardSprite::ShowSprite(std::string_view name) {
  if (sprite) sprite->SetSpriteName(std::string(name));
}

void CardSprite::SetCard(const DfCard* card) {
  card_ = card;
  spName_ = CardToSpName(card);
  ShowSprite(spName_);
}

void CardSprite::SetReverse(bool reverse) {
  reverse_ = reverse;
  // Tells the finish handler of a running flight that the face was set meanwhile and must not be
  // overwritten.
  changedReverse = true;
  ShowSprite(reverse ? SP_NAME_REVERSE : std::string_view(spName_));
}

void CardSprite::SetDark(bool dark) {
  if (dark == dark_) return;
  dark_ = dark;
  engine::ui::ColorTween::Begin(object(), kDarkSeconds, dark ? DARK_COLOR : engine::Color::White());
}

int CardSprite::depth() const {
  return sprite ? sprite->depth() : 0;
}

void CardSprite::SetDepth(int depth) {
  if (sprite) sprite->SetDepth(depth);
}

void CardSprite::ChangeParent(engine::Object* parent) {
  object().SetParent(parent, true);
  if (sprite) sprite->ParentHasChanged();
}

MyTween& CardSprite::Move(float x, float y, float z, float duration, float delay) {
  // The request is dropped during a flight, and the caller gets the flight's own tween, so
  // handlers it adds belong to that flight.
  if (swaping) return *tween;
  tween = &MyTween::Move(object(), {x, y, z}, duration, delay);
  return *tween;
}

MyTween& CardSprite::MoveAndRoll(float x, float y, float z, float angle, float duration,
                                 float delay) {
  if (swaping) return *tween;
  const engine::Vec3 euler = object().localEulerAngles();
  // Adding the normalised difference gives the short way round: from 350 to 10 the difference -340
  // becomes 20, so the tween runs to 370 and the finish handler brings the angle back to 10.
  const float target = euler.z + NormalizeAngle(angle - euler.z);
  MyTween& tw = MyTween::Add(object(), duration, delay);
  tw.Move({x, y, z});
  tw.Rotate(engine::Vec3{euler.x, euler.y, target});
  engine::Ref<engine::Object> self(&object());
  tw.OnFinish += [self] {
    engine::Object* o = self.get();
    if (!o) return;
    engine::Vec3 e = o->localEulerAngles();
    const float normal = NormalizeAngle(e.z);
    if (normal != e.z) {
      e.z = normal;
      o->SetLocalEulerAngles(e);
    }
  };
  tween = &tw;
  return tw;
}

CardSprite::FlightStart CardSprite::Snapshot() const {
  return {object().position(), object().rotation(), card_, reverse_};
}

void CardSprite::Swap(CardSprite& other, TweenList& tweens) {
  // Both snapshots come before either card changes; otherwise the second card would receive its
  // own values back from the first.
  const FlightStart mine = Snapshot();
  const FlightStart theirs = other.Snapshot();
  other.SwapSub(mine, tweens);
  SwapSub(theirs, tweens);
}

void CardSprite::SwapSub(const FlightStart& from, TweenList& tweens) {
  // The card's own place is read before it jumps to the other card's world position, because that
  // place is where the flight ends.
  const engine::Vec3 home = object().localPosition();
  const float homeAngle = object().localEulerAngles().z;
  const bool face = reverse_;
  object().SetPosition(from.position);
  object().SetRotation(from.rotation);
  SetCard(from.card);
  // The back shows in flight only if both cards lay face down. Between an open hand and a hidden
  // one, both fly face up, and each takes its own side's face on landing.
  SetReverse(from.reverse && face);
  MyTween& tw = MoveAndRoll(home.x, home.y, home.z, homeAngle, kSwapSeconds, 0);
  // Cleared after the SetReverse above, which set it, so that it reports later calls only. swaping
  // is set after MoveAndRoll, which would otherwise ignore the move.
  changedReverse = false;
  swaping = true;
  engine::Ref<CardSprite> self(this);
  tw.OnFinish += [self, face] {
    CardSprite* sp = self.get();
    if (!sp) return;
    if (!sp->changedReverse) sp->SetReverse(face);
    sp->swaping = false;
  };
  tweens.push_back(&tw);
}

MyTween& CardSprite::Watashi(CardSprite& target) {
  // The target's local position, angle and scale are valid for this card only once both share a
  // parent.
  ChangeParent(target.object().parent());
  const engine::Vec3 place = target.object().localPosition();
  MyTween& tw = MoveAndRoll(place.x, place.y, place.z, target.object().localEulerAngles().z,
                            kWatashiSeconds, 0);
  tw.Scale(target.object().localScale());
  changedReverse = false;
  swaping = true;
  engine::Ref<CardSprite> self(this);
  engine::Ref<CardSprite> to(&target);
  // Remembered for the case that the target is gone at landing; while it exists, its current face
  // is used.
  const bool targetFace = target.reverse();
  tw.OnFinish += [self, to, targetFace] {
    CardSprite* sp = self.get();
    if (!sp) return;
    if (!sp->changedReverse) sp->SetReverse(to ? to->reverse() : targetFace);
    sp->swaping = false;
  };
  return tw;
}

MyTween& CardSprite::Tenpen(float duration, float delay, engine::Object* parentTo, bool reverseTo) {
  // Set before the delay has passed, so layout moves are already ignored while the card waits.
  swaping = true;
  tween->SetDuration(duration);
  tween->SetDelay(delay);
  engine::Ref<CardSprite> self(this);
  engine::Ref<engine::Object> parent(parentTo);
  // The card stays under its old parent during the delay and changes over when the flight starts.
  // Its local scale is then set to 1 to match the new parent.
  tween->OnStart += [self, parent] {
    CardSprite* sp = self.get();
    if (!sp) return;
    sp->ChangeParent(parent.get());
    sp->object().SetLocalScale(engine::Vec3::One());
  };
  tween->OnFinish += [self, reverseTo] {
    CardSprite* sp = self.get();
    if (!sp) return;
    // Unlike the other flights, this one sets the given face even if SetReverse was called on the
    // way.
    sp->SetReverse(reverseTo);
    sp->swaping = false;
  };
  return *tween;
}

}  // namespace daifugo
