// The touch state of one card of the user's hand: selected (drawn raised), whether touches
// may select it, a deselection reserved by a finger that went down on a selected card, and the
// hold of a card that must stay selected.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"

namespace daifugo {

class CardSprite;
class DfCard;

class CardInput : public engine::Component {
 public:
  static constexpr float kFocusOffsetY = 60;

  std::shared_ptr<engine::AudioClip> seTouch;
  bool isReserveUnFocus = false;
  bool isForceFocus = false;

  bool isFocus() const { return _isFocus; }
  void isFocus(bool focus);
  bool selectable() const { return selectable_; }
  CardSprite* sprite() const;
  // The card of the sprite, or none.
  const DfCard* card() const;
  float offsetX = 0;
  float offsetY() const { return offsetY_; }

  void SetSelectable(bool selectable, bool changeDark);
  void SetForceFocus(bool forceFocus);
  void OnFingerDown();
  void OnFingerUp();
  void OnFingerHover();

 protected:
  void Awake() override;
  void Start() override;

 private:
  void SetFocusState(bool focus);
  void SelectByTouch();
  bool _isFocus = false;
  bool selectable_ = true;
  float offsetY_ = 0;
  engine::Ref<CardSprite> sprite_;
};

}  // namespace daifugo
