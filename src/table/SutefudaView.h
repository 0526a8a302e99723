// The centre of the table, the pile of played cards. It makes every card object of a round,
// deals the hands with an animation, shows the blind cards before sweeping them away, lays
// each meld as a fanned group at a random spot towards its player, dims the older melds,
// moves a spotlight under the newest, sweeps the pile off when the field clears and rebuilds
// it at once on resume. The user may drag a meld around with a finger. Positions and tilts
// come from the general random source, so clients may show the pile differently.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/Vec2.h"
#include "engine/Vec3.h"
#include "engine/audio/AudioClip.h"
#include "engine/input/FingerReport.h"
#include "engine/ui/UiEventSystem.h"
#include "foundation/tween/MyTween.h"
#include "rules/DfCard.h"
#include "rules/DfMeld.h"
#include "rules/DfPlayer.h"
#include "table/CardSprite.h"
#include "table/PlayerInfoView.h"
#include "table/PopupView.h"

namespace daifugo {

class SutefudaView : public engine::Component {
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  using Sprites = std::vector<CardSprite*>;

  std::string cardTemplate = std::string(CardSprite::kTemplate);
  Clip seDeal, seMeld, seRemove;
  float offsetDistance = 50;
  float randomRange = 100;
  float cardPitchX = 40;
  float cardAngleRange = 10;
  float addDuration = 0.6f;
  float removeDuration = 0.2f;
  engine::Ref<engine::Object> spotlight;
  engine::Ref<PopupView> poupView;
  std::vector<engine::Ref<engine::Object>> sutefudaGroups;
  engine::Vec3 removePos;
  engine::Ref<engine::Object> dragGroup;

  // The spotlight and the sounds of the pile under root.
  static SutefudaView& Build(engine::Object& root, PopupView* popup);

  bool dealing() const { return dealing_; }
  std::vector<engine::Ref<CardSprite>>& sutefudas() { return sutefudas_; }
  const std::vector<engine::Ref<CardSprite>>& sutefudas() const { return sutefudas_; }

  // Makes and deals every hand; players (engine seats) and panels are in the same order.
  engine::Task Deal(bool onLoad, std::vector<const DfPlayer*> players,
                    std::vector<PlayerInfoView*> playerInfos,
                    std::vector<const DfCard*> blindCards);
  // Moves one seat's new card objects into its hand; the last card's tween, or none.
  MyTween* DealSub(bool onLoad, PlayerInfoView& panel, const Sprites& sprites);
  engine::Task RemoveBlindCards(std::vector<const DfCard*> blindCards, int depth);
  // One card object per card, in order; `depth` is a counter that the call advances.
  Sprites CreateCardSprites(std::span<const DfCard* const> cards, bool reverse, int& depth);
  // Lays the sprites as one group; `meld` may be none (the last hand at round end).
  MyTween* Add(const DfMeld* meld, Sprites sprites, bool onLoad);
  bool Exists(const DfMeld& meld) const;
  void OnLoad(std::span<const DfMeld> melds);
  // Sweeps the whole pile off; the tween that ends last, or none for an empty pile.
  MyTween* RemoveAll();
  MyTween& Remove(CardSprite& sp, float delay, bool se);
  void SetDragable(CardSprite& sp);
  CardSprite* GetHit(engine::Vec2f screen) const;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnFingerDown(const engine::FingerReport& finger);
  void OnFingerMove(const engine::FingerReport& finger);
  void OnFingerUp(const engine::FingerReport& finger);
  void PlaySe(const Clip& clip) const;
  engine::Vec3 RemoveTarget(const CardSprite& sp) const;
  void ComputeRemovePos();
  bool OnPile(const CardSprite* sp) const;

  bool dealing_ = false;
  std::vector<engine::Ref<CardSprite>> sutefudas_;
  engine::EventHandle fingerDown_ = 0, fingerMove_ = 0, fingerUp_ = 0;
  bool fingersSubscribed_ = false;
  engine::Ref<engine::ui::UiEventSystem> events_;
};

}  // namespace daifugo
