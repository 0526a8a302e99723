/*
 * Card objects are made under the pile and then change parent: DealSub moves them into a hand, Add
 * into a meld group, and Remove flies them off and destroys them when their tween ends. The pile's
 * list keeps cards in the order they were laid, which sets their depth, which ones are dimmed and
 * the order of the sweep. The coroutines and callbacks hold cards and panels as Ref and test them
 * after a wait, because an object may be gone by then. Start has to run before the first removal,
 * since it works out the point that cards fly to.
 */
#include "table/SutefudaView.h"

#include <algorithm>
#include <cmath>

#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/render/Screen.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiEventSystem.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/ui/CreateTemplate.h"
#include "foundation/ui/UiBuild.h"
#include "table/TableTemplates.h"

namespace daifugo {
namespace {

using engine::Vec3;

constexpr float kDealSeconds = 1.0f;
constexpr float kDealStep = 0.06f;
constexpr float kPanelStep = 0.015f;
constexpr float kBlindBannerSeconds = 1.0f;
constexpr float kBlindAfterSeconds = 0.3f;
constexpr float kLoadFlight = 0.1f;
constexpr float kSweepStep = 0.05f;
constexpr float kTilt = 5;
// How far beyond the top-right corner swept cards fly: a card's half diagonal and the
// farthest a meld group sits from the pile centre, with room to spare.
constexpr float kRemoveMargin = 400;

bool Running(const engine::Ref<MyTween>& t) {
  const MyTween* tw = t.get();
  return tw && tw->isRunning();
}

// A fan of n cards around x = 0: the x and angle of card k.
struct FanPlace {
  float x, angle;
};
// Needs n of at least 2, because it divides by n - 1; callers handle a single card themselves.
// With n = 3, pitch 40 and range 10 the cards get x = -40, 0, 40 and angles 5, 0, -5.
FanPlace Fan(int k, int n, float pitch, float angleRange) {
  const float total = pitch * static_cast<float>(n - 1);
  const float f = static_cast<float>(k) / static_cast<float>(n - 1);
  return {total * f - total / 2, angleRange / 2 - angleRange * f};
}

}  // namespace

SutefudaView& SutefudaView::Build(engine::Object& root, PopupView* popup) {
  auto* view = root.AddComponent<SutefudaView>();
  engine::ui::Sprite* spot =
      uibuild::SpriteChild(root, "Spotlight", "table", "card_spotlight", 260, 200, 0);
  // Stays hidden until Add lays a meld during play; a resumed pile does not show it.
  spot->object().SetActive(false);
  view->spotlight = &spot->object();
  view->poupView = popup;
  view->seDeal = engine::SoundLibrary::Effect("se_deal");
  view->seMeld = engine::SoundLibrary::Effect("se_meld");
  view->seRemove = engine::SoundLibrary::Effect("se_remove");
  return *view;
}

void SutefudaView::Start() {
  ComputeRemovePos();
  // Without an event system above this object the pile still works, but melds cannot be dragged.
  if (auto* events = object().GetComponentInParent<engine::ui::UiEventSystem>()) {
    events_ = events;
    fingerDown_ = events->onFingerDown.Add([this](const auto& f) { OnFingerDown(f); });
    fingerMove_ = events->onFingerMove.Add([this](const auto& f) { OnFingerMove(f); });
    fingerUp_ = events->onFingerUp.Add([this](const auto& f) { OnFingerUp(f); });
    fingersSubscribed_ = true;
  }
}

void SutefudaView::OnDestroy() {
  if (!fingersSubscribed_) return;
  // The event system may be destroyed before this view, and then there is nothing left to
  // unsubscribe from.
  if (engine::ui::UiEventSystem* events = events_.get()) {
    events->onFingerDown.Remove(fingerDown_);
    events->onFingerMove.Remove(fingerMove_);
    events->onFingerUp.Remove(fingerUp_);
  }
  fingersSubscribed_ = false;
}

// The point is kept in the pile's local space and turned back into world space for each removal,
// so it follows the pile if that moves. Without a camera the pixel size itself serves as the world
// corner.
void SutefudaView::ComputeRemovePos() {
  // Beyond the top-right corner of the screen, in the pile's own space.
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  Vec3 world{w, h, 0};
  if (const engine::ui::UiCamera* camera = engine::ui::UiCamera::Find(object())) {
    const engine::Vec2f p = camera->ScreenToWorldPoint({w, h});
    world = {p.x, p.y, 0};
  }
  const Vec3 corner = object().InverseTransformPoint(world);
  removePos = {corner.x + kRemoveMargin, corner.y + kRemoveMargin, 0};
}

void SutefudaView::PlaySe(const Clip& clip) const {
  SoundManager::PlaySe(clip);
}

// ---- making and dealing ----

SutefudaView::Sprites SutefudaView::CreateCardSprites(std::span<const DfCard* const> cards,
                                                      bool reverse, int& depth) {
  TableTemplates::EnsureRegistered();
  Sprites out;
  for (const DfCard* card : cards) {
    auto* sp = CreateTemplate::Create<CardSprite>(&object(), cardTemplate);
    // A card whose object cannot be made is skipped and uses up no depth, so the result can be
    // shorter than the input.
    if (!sp) continue;
    sp->SetCard(card);
    sp->SetReverse(reverse);
    sp->SetDepth(depth++);
    out.push_back(sp);
  }
  return out;
}

// Players are read before the first wait, but the cards in blindCards are read again after the
// banner, so they must stay alive until then. On load no wait is reached and the whole deal
// finishes in one go.
engine::Task SutefudaView::Deal(bool onLoad, std::vector<const DfPlayer*> players,
                                std::vector<PlayerInfoView*> playerInfos,
                                std::vector<const DfCard*> blindCards) {
  dealing_ = true;
  // One counter runs through all hands and then the blind cards, so no two cards made here share a
  // depth.
  int depth = 0;
  std::vector<std::vector<engine::Ref<CardSprite>>> hands;
  for (const DfPlayer* player : players) {
    std::vector<engine::Ref<CardSprite>> refs;
    if (player) {
      for (CardSprite* sp : CreateCardSprites(player->hand, true, depth)) refs.push_back(sp);
    }
    // An absent player still gets an empty entry, which keeps hands and panels matched by index.
    hands.push_back(std::move(refs));
  }
  std::vector<engine::Ref<PlayerInfoView>> panels(playerInfos.begin(), playerInfos.end());
  if (!onLoad) {
    // The blind cards are gone from the table before the first hand is dealt.
    if (!blindCards.empty()) co_await RemoveBlindCards(blindCards, depth);
    PlaySe(seDeal);
  }
  engine::Ref<MyTween> last;
  for (std::size_t i = 0; i < panels.size(); ++i) {
    PlayerInfoView* panel = panels[i].get();
    if (panel && i < hands.size()) {
      Sprites sprites;
      for (const auto& ref : hands[i]) {
        if (ref) sprites.push_back(ref.get());
      }
      // On load DealSub returns no tween, so the wait below ends at once.
      if (MyTween* tw = DealSub(onLoad, *panel, sprites)) last = tw;
    }
    if (!onLoad && i + 1 < panels.size()) co_await engine::Seconds(kPanelStep);
  }
  while (Running(last)) co_await engine::NextFrame();
  dealing_ = false;
}

MyTween* SutefudaView::DealSub(bool onLoad, PlayerInfoView& panel, const Sprites& sprites) {
  TefudaView* hand = panel.tefuda.get();
  if (sprites.empty() || !hand) return nullptr;
  for (CardSprite* sp : sprites) {
    sp->ChangeParent(&hand->object());
    hand->cards().push_back(sp);
  }
  // The user's own hand keeps the card order; other hands are dealt in a random order.
  if (hand->shuffle && !panel.isUser) hand->Shuffle();
  // Must be read before ResetPosition moves the cards to their places in the hand; every card's
  // flight starts from this point.
  const Vec3 origin = hand->cards().front()->object().position();
  hand->ResetPosition(true);
  // On load the cards already lie in place after ResetPosition, so only an open hand needs turning
  // face up.
  if (onLoad) {
    if (panel.IsOpenTefuda()) {
      for (const auto& ref : hand->cards()) {
        if (ref) ref->SetReverse(false);
      }
    }
    return nullptr;
  }
  const float pileX = object().localScale().x;
  const Vec3 handScale = hand->object().localScale();
  // The cards now hang under the hand, whose scale applies to them too. With a pile scale of 1 and
  // a hand scale of 0.5 they start at 2 and so show at the pile's size, then shrink to 1 in
  // flight. A zero hand scale would divide by zero, so it falls back to 1.
  const Vec3 startScale{handScale.x != 0 ? pileX / handScale.x : 1,
                        handScale.y != 0 ? pileX / handScale.y : 1, 1};
  const bool faceUp = panel.isUser && !panel.hideTefuda;
  float delay = 0;
  MyTween* lastTween = nullptr;
  for (const auto& ref : hand->cards()) {
    CardSprite* sp = ref.get();
    if (!sp) continue;
    engine::Object& o = sp->object();
    // ResetPosition has already set the final place and angle; they are saved as the tween's
    // target before the card is put back at the start point.
    const Vec3 place = o.localPosition();
    const float angle = o.localEulerAngles().z;
    o.SetPosition(origin);
    o.SetRotation(engine::Quat::Identity());
    o.SetLocalScale(startScale);
    MyTween& tw = sp->MoveAndRoll(place.x, place.y, place.z, angle, kDealSeconds, delay);
    tw.Scale(Vec3::One());
    if (faceUp) {
      engine::Ref<CardSprite> card(sp);
      // The card turns face up when its own flight begins, after its delay, not when the deal is
      // set up.
      tw.OnStart += [card] {
        if (card) card->SetReverse(false);
      };
    }
    // The card at index 13 starts at 13 * 0.06 = 0.78 s and lands at 1.78 s. All flights last
    // equally long, so the last tween made is also the last to end.
    delay += kDealStep;
    lastTween = &tw;
  }
  return lastTween;
}

engine::Task SutefudaView::RemoveBlindCards(std::vector<const DfCard*> blindCards, int depth) {
  if (PopupView* popup = poupView.get()) popup->AddBlindCard(static_cast<int>(blindCards.size()));
  co_await engine::Seconds(kBlindBannerSeconds);
  Sprites created = CreateCardSprites(blindCards, true, depth);
  std::vector<engine::Ref<CardSprite>> cards(created.begin(), created.end());
  const int n = static_cast<int>(cards.size());
  // A single card stays where it was made, since Fan cannot place fewer than two.
  if (n >= 2) {
    engine::Ref<MyTween> lastFan;
    for (int k = 0; k < n; ++k) {
      const FanPlace p = Fan(k, n, cardPitchX, cardAngleRange);
      lastFan =
          &cards[static_cast<std::size_t>(k)]->MoveAndRoll(p.x, 0, 0, p.angle, addDuration, 0);
    }
    while (Running(lastFan)) co_await engine::NextFrame();
  }
  std::reverse(cards.begin(), cards.end());
  engine::Ref<MyTween> lastRemove;
  for (const auto& ref : cards) {
    // The cards leave together without their own sounds; one sound for all of them is played
    // below, and none if no card is left to remove.
    if (CardSprite* sp = ref.get()) lastRemove = &Remove(*sp, 0, false);
  }
  if (Running(lastRemove)) {
    co_await engine::NextFrame();
    PlaySe(seRemove);
    while (Running(lastRemove)) co_await engine::NextFrame();
  }
  co_await engine::Seconds(kBlindAfterSeconds);
}

// ---- the pile ----

MyTween* SutefudaView::Add(const DfMeld* meld, Sprites sprites, bool onLoad) {
  // Runs before the new cards join the list, so only older cards go dark. It also runs ahead of
  // the empty check, so a call without sprites still dims the pile.
  for (const auto& ref : sutefudas_) {
    if (ref) ref->SetDark(true);
  }
  std::erase(sprites, nullptr);
  if (sprites.empty()) return nullptr;
  if (meld && meld->type == DfMeld::Type::SEQ) {
    // A joker is sorted by the card it stands for: 4, 6 and a joker standing for 5 are laid as 4,
    // joker, 6.
    std::stable_sort(sprites.begin(), sprites.end(), [meld](CardSprite* a, CardSprite* b) {
      return meld->JkToCard(a->card())->number < meld->JkToCard(b->card())->number;
    });
  }
  const int n = static_cast<int>(sprites.size());
  CardSprite* middle = sprites[static_cast<std::size_t>(n / 2)];
  engine::Object* group = engine::Object::Create("SutefudaGroup", &object());
  sutefudaGroups.push_back(group);
  // Putting the group where the middle card is now makes its local position point from the pile's
  // centre to where the cards were played from.
  group->SetPosition(middle->object().position());
  engine::Vec2 direction;
  if (onLoad) {
    // On resume the cards do not come from a hand, so the lean is random.
    direction = engine::Random::insideUnitCircle();
  } else {
    const Vec3 from = group->localPosition();
    const float length = std::sqrt(from.x * from.x + from.y * from.y);
    // Cards played from the pile's very centre have no direction to lean towards.
    if (length > 0) direction = {from.x / length, from.y / length};
  }
  const engine::Vec2 scatter = engine::Random::insideUnitCircle();
  // From local (300, 400) the length is 500 and the direction (0.6, 0.8), so the lean is (30, 40)
  // with the default distance of 50. The scatter adds up to 100, which keeps a group within 150 of
  // the centre.
  group->SetLocalPosition({direction.x * offsetDistance + scatter.x * randomRange,
                           direction.y * offsetDistance + scatter.y * randomRange, 0});
  // Taken before the cards change parent and scale; the spotlight starts here and travels to the
  // group beside them.
  const Vec3 middleWorld = middle->object().position();
  for (CardSprite* sp : sprites) sp->ChangeParent(group);
  const float flight = onLoad ? kLoadFlight : addDuration;
  MyTween* lastTween = nullptr;
  for (int i = 0; i < n; ++i) {
    CardSprite* sp = sprites[static_cast<std::size_t>(i)];
    // The depth is the card's index in the pile, so it has to be set before the card is added to
    // the list.
    sp->SetDepth(static_cast<int>(sutefudas_.size()));
    sp->SetReverse(false);
    sp->object().SetLocalScale(Vec3::One());
    sutefudas_.push_back(sp);
    const float tilt = engine::Random::Range(-kTilt, kTilt);
    // A single card gets a random tilt of up to 5 degrees either way; two or more are fanned
    // instead.
    FanPlace place{0, tilt};
    if (n > 1) place = Fan(i, n, cardPitchX, cardAngleRange);
    MyTween& tw = sp->MoveAndRoll(place.x, 0, 0, place.angle, flight, 0);
    engine::Ref<SutefudaView> self(this);
    engine::Ref<CardSprite> card(sp);
    // The card can be picked up only once it has landed. View and card may both be gone by then,
    // so each is tested.
    tw.OnFinish += [self, card] {
      if (self && card) self->SetDragable(*card);
    };
    lastTween = &tw;
  }
  if (onLoad) return lastTween;
  PlaySe(seMeld);
  engine::Object* spot = spotlight.get();
  if (!spot) return lastTween;
  spot->SetActive(true);
  spot->SetPosition(middleWorld);
  // Takes as long as the card flights, so a caller waiting on this tween waits for the cards as
  // well.
  return &MyTween::Move(*spot, group->localPosition(), flight);
}

// One shared card is enough for true. Cards are compared by address, so the meld must hold the
// same DfCard objects as the pile; an empty meld gives false.
bool SutefudaView::Exists(const DfMeld& meld) const {
  for (const DfCard* card : meld.cards) {
    for (const auto& ref : sutefudas_) {
      if (ref && ref->card() == card) return true;
    }
  }
  return false;
}

void SutefudaView::OnLoad(std::span<const DfMeld> melds) {
  sutefudas_.clear();
  int depth = 0;
  // Each Add dims the melds before it, so after the loop only the last one is bright.
  for (const DfMeld& meld : melds) Add(&meld, CreateCardSprites(meld.cards, false, depth), true);
}

MyTween* SutefudaView::RemoveAll() {
  MyTween* lastTween = nullptr;
  float delay = 0;
  // The newest card leaves first. With five cards the starts are 0 to 0.2 s, and the last flight
  // ends at 0.4 s with the default duration.
  for (auto it = sutefudas_.rbegin(); it != sutefudas_.rend(); ++it) {
    if (CardSprite* sp = it->get()) {
      lastTween = &Remove(*sp, delay, true);
      delay += kSweepStep;
    }
  }
  sutefudas_.clear();
  if (lastTween) {
    engine::Ref<SutefudaView> self(this);
    // The groups are the parents of the flying cards, so they stay until the last flight ends.
    // This destroys every group listed at that moment, so wait for the returned tween before
    // laying a new meld.
    lastTween->OnFinish += [self] {
      SutefudaView* view = self.get();
      if (!view) return;
      for (const auto& group : view->sutefudaGroups) {
        if (engine::Object* g = group.get()) engine::Object::Destroy(g);
      }
      view->sutefudaGroups.clear();
    };
  }
  if (engine::Object* spot = spotlight.get()) spot->SetActive(false);
  return lastTween;
}

// The tween works in the parent's local space, and each group sits elsewhere, so the shared target
// is converted for each card.
engine::Vec3 SutefudaView::RemoveTarget(const CardSprite& sp) const {
  const Vec3 world = object().TransformPoint(removePos);
  const engine::Object* parent = sp.object().parent();
  return parent ? parent->InverseTransformPoint(world) : world;
}

MyTween& SutefudaView::Remove(CardSprite& sp, float delay, bool se) {
  if (auto* collider = sp.object().GetComponent<engine::ui::BoxCollider>()) {
    // A card in flight can then no longer be hit and dragged.
    collider->SetEnabled(false);
  }
  MyTween& tw = MyTween::Add(sp.object(), removeDuration, delay, MyTween::Loop::ONCE);
  tw.Move(RemoveTarget(sp), MyTween::EaseBackIn);
  sp.tween = &tw;
  if (se) {
    // The callback holds its own share of the clip and does not need the view to be alive.
    Clip clip = seRemove;
    tw.OnStart += [clip] { SoundManager::PlaySe(clip); };
  }
  engine::Ref<engine::Object> card(&sp.object());
  tw.OnFinish += [card] {
    if (engine::Object* o = card.get()) engine::Object::Destroy(o);
  };
  return tw;
}

// ---- dragging a meld ----

void SutefudaView::SetDragable(CardSprite& sp) {
  if (auto* collider = sp.object().GetComponent<engine::ui::BoxCollider>()) {
    collider->SetEnabled(true);
  }
  if (sp.sprite) sp.sprite->ParentHasChanged();
}

// Hand cards are CardSprites too, so a hit alone does not prove that the card lies on the pile.
// Swept cards have already left the list.
bool SutefudaView::OnPile(const CardSprite* sp) const {
  return sp && std::any_of(sutefudas_.begin(), sutefudas_.end(),
                           [sp](const auto& ref) { return ref.get() == sp; });
}

CardSprite* SutefudaView::GetHit(engine::Vec2f screen) const {
  const engine::ui::UiCamera* camera = engine::ui::UiCamera::Find(object());
  engine::Object* hit = camera ? camera->Raycast(screen) : nullptr;
  return hit ? hit->GetComponent<CardSprite>() : nullptr;
}

void SutefudaView::OnFingerDown(const engine::FingerReport& finger) {
  CardSprite* sp = GetHit(finger.position);
  // The parent is the meld's group, so grabbing one card drags the whole meld.
  if (OnPile(sp)) dragGroup = sp->object().parent();
}

void SutefudaView::OnFingerMove(const engine::FingerReport& finger) {
  engine::Object* group = dragGroup.get();
  if (!group) return;
  const engine::ui::UiCamera* camera = engine::ui::UiCamera::Find(object());
  if (!camera) return;
  const engine::Vec2f world = camera->ScreenToWorldPoint(finger.position);
  // The group's origin jumps to the finger, whichever card was grabbed; z is kept.
  group->SetPosition({world.x, world.y, group->position().z});
}

void SutefudaView::OnFingerUp(const engine::FingerReport& finger) {
  (void)finger;
  dragGroup = nullptr;
}

}  // namespace daifugo
