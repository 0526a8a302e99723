// One seat's hand on screen: the seat's card sprites in display order, laid out as a fan along
// the top of a circle, narrowed automatically when many cards must fit. The view never makes
// or destroys card objects; it orders and places the ones it is given.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Vec2.h"
#include "engine/Vec3.h"
#include "rules/DfCard.h"
#include "rules/DfMeld.h"
#include "table/CardSprite.h"

namespace daifugo {

class TefudaView : public engine::Component {
 public:
  using Cards = std::vector<engine::Ref<CardSprite>>;
  using Offsets = std::vector<engine::Vec2>;

  float tefudaWidthMax = 380;
  bool tefudaWidthMaxAuto = false;
  float tefudaWidthMaxAutoSpace = 100;
  bool shuffle = true;
  float tefudaPitchMax = 104;
  float tefudaPitchMin = 10;
  float tefudaOriginR = 500;
  float tefudaAngleMax = 30;
  float tefudaAnglePitch = 6;
  engine::Event<> onRemove;
  engine::Vec3 scaleDefult = engine::Vec3::One();

  // The hand, index 0 leftmost and drawn lowest; callers add to it and re-lay it.
  Cards& cards() { return cards_; }
  const Cards& cards() const { return cards_; }

  // Lays the hand out; offsets (one per card index, possibly fewer) shift single cards.
  void ResetPosition(bool skipAnime = false, const Offsets* offsets = nullptr);
  // Card id order.
  void Sort();
  // A uniform random order from the general random source.
  void Shuffle();
  // The sprites whose card is in the list, in hand order.
  std::vector<CardSprite*> GetCards(std::span<const DfCard* const> list) const;
  // Takes the meld's cards out, re-lays the hand and raises onRemove; empty when none is here.
  std::vector<CardSprite*> Remove(const DfMeld& meld);
  // Empties the list; the card objects are left alone.
  void Clear() { cards_.clear(); }

 protected:
  void Awake() override;
  void Start() override;

 private:
  struct Place {
    float x, y, angle;
  };
  Place PlaceOf(int index, int count, float span, float fan) const;
  void PutCard(CardSprite& card, int index, Place place, bool skipAnime);
  void DropDestroyed();
  float FitWidth(int count);

  Cards cards_;
};

}  // namespace daifugo
