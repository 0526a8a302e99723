// The speaking mark of a seat panel: bound to the user the seat shows, it grows with the
// loudness of that user's voice while they speak and shrinks back when they fall silent (at
// twice the rate a speaking mark may drop). The local user's mark stays still while their
// option is Mute. Speaking and loudness are read through the online interface.
#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace daifugo {

class VoiceChatIndicator : public engine::Component {
 public:
  // The shown growth for an amplitude: amplitude^0.2, none below 0.25, at most 1.
  static float Level(float amplitude);

  float intensity = 0;
  bool isMute = false;
  std::int32_t uniqueId = 0;  // 0 while unbound
  bool bound = false;

  void Join(std::int32_t userId);
  void UpdateMute();
  void Left();
  bool IsSpeaking() const;
  // One frame of the growth, from what the voice player reports.
  void Step(bool speaking, float amplitude, float deltaTime);

 protected:
  void Update() override;
};

}  // namespace daifugo
