/*
 * Lays a seat's card sprites out as a fan. ResetPosition drives it: it drops destroyed sprites,
 * sorts unless shuffle is set, sizes the fan from the card count and has PutCard move each sprite
 * to its place, at once or by a tween. The order of cards_ is both the left-to-right order and the
 * depth, so a change to it shows only after the next ResetPosition. Awake records the scale that
 * FitWidth shrinks from and goes back to.
 */
#include "table/TefudaView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiRoot.h"

namespace daifugo {
namespace {

constexpr float kLayoutSeconds = 0.4f;
// The tween's easing ends a hair short of its target (a thousandth of the way), so a card
// that has come to rest counts as placed within half a unit and half a degree.
constexpr float kNear = 0.5f;

bool Near(float a, float b) {
  return std::fabs(a - b) <= kNear;
}

}  // namespace

void TefudaView::Awake() {
  scaleDefult = object().localScale();
}

void TefudaView::Start() {
  if (!tefudaWidthMaxAuto) return;
  const engine::ui::UiRoot* root = engine::ui::UiRoot::Find(object());
  const float adjust = root ? root->pixelSizeAdjustment() : 1.0f;
  const float scaleX = object().localScale().x;
  if (scaleX == 0) return;
  // The width is in local units, hence the division: 1280 pixels with adjust 1 and space 100 give
  // 1180 at scale 1 and 2360 at scale 0.5.
  tefudaWidthMax =
      (adjust * static_cast<float>(engine::Screen::width()) - tefudaWidthMaxAutoSpace) / scaleX;
}

void TefudaView::DropDestroyed() {
  std::erase_if(cards_, [](const engine::Ref<CardSprite>& c) { return !c; });
}

float TefudaView::FitWidth(int count) {
  float width = tefudaWidthMax;
  if (!tefudaWidthMaxAuto) return width;
  // With a width of 100 and 21 cards, need is 10 * 20 = 200: the object shrinks to half and the
  // fan may span 200 local units. Scaling starts from scaleDefult each time, so repeated calls do
  // not add up.
  const float need = tefudaPitchMin * static_cast<float>(count - 1);
  if (need > width) {
    object().SetLocalScale(scaleDefult * (width / need));
    width = need;
  } else {
    object().SetLocalScale(scaleDefult);
  }
  return width;
}

TefudaView::Place TefudaView::PlaceOf(int index, int count, float span, float fan) const {
  // A single card would divide by zero below.
  if (count == 1) return {0, 0, 0};
  const float f = static_cast<float>(index) / static_cast<float>(count - 1);
  const float x = span * f - span / 2;
  const float r = tefudaOriginR;
  // Three cards with span 208 and fan 12 stand at x -104, 0 and 104, with angles 6, 0 and -6; the
  // outer two sit about 10.9 lower.
  const float y = std::sqrt(std::fabs(r * r - x * x)) - r;
  return {x, y, fan / 2 - fan * f};
}

void TefudaView::PutCard(CardSprite& card, int index, Place place, bool skipAnime) {
  card.SetDepth(index);
  engine::Object& o = card.object();
  o.SetLocalScale(engine::Vec3::One());
  const engine::Vec3 pos = o.localPosition();
  // Depth and scale are already set by now; a card at rest only skips the move.
  if (Near(pos.x, place.x) && Near(pos.y, place.y) && Near(o.localEulerAngles().z, place.angle)) {
    return;
  }
  if (skipAnime) {
    o.SetLocalPosition({place.x, place.y, pos.z});
    o.SetLocalEulerAngles({0, 0, place.angle});
    return;
  }
  card.MoveAndRoll(place.x, place.y, pos.z, place.angle, kLayoutSeconds, 0);
}

void TefudaView::ResetPosition(bool skipAnime, const Offsets* offsets) {
  DropDestroyed();
  if (cards_.empty()) return;
  if (!shuffle) Sort();
  const int n = static_cast<int>(cards_.size());
  const float d = static_cast<float>(n - 1);
  const float width = FitWidth(n);
  // At the default settings ten cards meet both limits: 936 is cut to 380 and 54 degrees to 30.
  const float span = std::min(tefudaPitchMax * d, width);
  const float fan = std::min(tefudaAnglePitch * d, tefudaAngleMax);
  for (int i = 0; i < n; ++i) {
    Place place = PlaceOf(i, n, span, fan);
    if (offsets && static_cast<std::size_t>(i) < offsets->size()) {
      place.x += (*offsets)[static_cast<std::size_t>(i)].x;
      place.y += (*offsets)[static_cast<std::size_t>(i)].y;
    }
    PutCard(*cards_[static_cast<std::size_t>(i)], i, place, skipAnime);
  }
}

void TefudaView::Sort() {
  DropDestroyed();
  std::stable_sort(cards_.begin(), cards_.end(),
                   [](const engine::Ref<CardSprite>& a, const engine::Ref<CardSprite>& b) {
                     const DfCard* ca = a->card();
                     const DfCard* cb = b->card();
                     // Sprites without a card go last and count as equal among themselves, which
                     // keeps the ordering consistent.
                     if (!ca || !cb) return ca != nullptr && cb == nullptr;
                     return DfCard::Compare(ca, cb) < 0;
                   });
}

void TefudaView::Shuffle() {
  // Fisher-Yates over the general random source: every order equally likely.
  for (int i = static_cast<int>(cards_.size()) - 1; i > 0; --i) {
    // The upper end is exclusive, so j can equal i and leave the card where it is.
    const int j = engine::Random::Range(0, i + 1);
    std::swap(cards_[static_cast<std::size_t>(i)], cards_[static_cast<std::size_t>(j)]);
  }
}

std::vector<CardSprite*> TefudaView::GetCards(std::span<const DfCard* const> list) const {
  std::vector<CardSprite*> out;
  for (const engine::Ref<CardSprite>& ref : cards_) {
    CardSprite* sp = ref.get();
    if (sp && std::find(list.begin(), list.end(), sp->card()) != list.end()) out.push_back(sp);
  }
  return out;
}

std::vector<CardSprite*> TefudaView::Remove(const DfMeld& meld) {
  std::vector<CardSprite*> removed = GetCards(meld.cards);
  if (removed.empty()) return removed;
  std::erase_if(cards_, [&removed](const engine::Ref<CardSprite>& c) {
    return std::find(removed.begin(), removed.end(), c.get()) != removed.end();
  });
  ResetPosition(false, nullptr);
  // Raised after the hand is re-laid, so listeners find the cards already gone from it.
  onRemove.Raise();
  return removed;
}

}  // namespace daifugo
