// One card on the table: a sprite of the "cards" atlas showing the card's face or back, a dark
// tint for older melds, a drawing depth, and the flights the table uses when cards are laid
// out, change hands (exchange, 7-pass) or are handed round by the cataclysm. While a flight
// runs (`swaping`) layout moves are ignored, so a re-laid hand cannot cancel the flight or the
// face state it restores at its end.
#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Color.h"
#include "engine/ui/Sprite.h"
#include "foundation/tween/MyTween.h"
#include "rules/DfCard.h"
#include "table/TweenList.h"

namespace daifugo {

class CardSprite : public engine::Component {
 public:
  static constexpr std::string_view kTemplate = "Card";
  static constexpr std::string_view kAtlas = "cards";
  static constexpr int kWidth = 120;
  static constexpr int kHeight = 168;
  static constexpr std::string_view SP_NAME_REVERSE = "card_reverse";
  static const engine::Color DARK_COLOR;

  // Face sprite name: "JK" for both jokers, else suit letter and two-digit face ("S03", "H01").
  static std::string CardToSpName(const DfCard* card);
  // The card template: a sprite of the card atlas, a hit area (off) and this component.
  static void Build(engine::Object& root);

  const DfCard* card() const { return card_; }
  // Shows the face at once, whatever `reverse` held; set `reverse` afterwards for the back.
  void SetCard(const DfCard* card);
  const std::string& spName() const { return spName_; }
  bool reverse() const { return reverse_; }
  void SetReverse(bool reverse);
  bool dark() const { return dark_; }
  // Tints towards DARK_COLOR (or back to white) over 0.3 s; the same value does nothing.
  void SetDark(bool dark);
  int depth() const;
  void SetDepth(int depth);

  // Re-parents keeping the world position, and tells the sprite its parent changed.
  void ChangeParent(engine::Object* parent);
  MyTween& Move(float x, float y, float z, float duration, float delay);
  // Moves and turns the short way to `angle`; the angle ends normalised into -180..180.
  MyTween& MoveAndRoll(float x, float y, float z, float angle, float duration, float delay);
  // The two sprites exchange cards in a crossing flight; each keeps its place in its hand.
  void Swap(CardSprite& other, TweenList& tweens);
  // 7-pass: flies into the target's hand, to the target's place, angle and scale.
  MyTween& Watashi(CardSprite& target);
  // Cataclysm: takes over the tween the caller started for the card's new place.
  MyTween& Tenpen(float duration, float delay, engine::Object* parentTo, bool reverseTo);

  engine::ui::Sprite* sprite = nullptr;
  MyTween* tween = nullptr;
  engine::Object* t = nullptr;
  bool changedReverse = false;
  bool swaping = false;

 protected:
  void Awake() override;
  void Start() override;

 private:
  struct FlightStart {
    engine::Vec3 position;
    engine::Quat rotation;
    const DfCard* card;
    bool reverse;
  };
  FlightStart Snapshot() const;
  void SwapSub(const FlightStart& from, TweenList& tweens);
  void ShowSprite(std::string_view name);

  const DfCard* card_ = nullptr;
  std::string spName_;
  bool reverse_ = false;
  bool dark_ = false;
};

}  // namespace daifugo
