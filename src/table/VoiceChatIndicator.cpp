/*
 * Drives the size of a seat's mark from voice activity. Each Update asks the online interface
 * about the bound user and passes the answer to Step, which moves intensity and scales the object
 * from it.
 */
#include "table/VoiceChatIndicator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Object.h"
#include "engine/Time.h"
#include "foundation/storage/Config.h"
#include "services/Account.h"
#include "services/GameServer.h"
#include "services/OnlinePlay.h"
#include "services/Services.h"

namespace daifugo {

float VoiceChatIndicator::Level(float amplitude) {
  // Negative input is raised to 0 because pow gives NaN for it with a fractional exponent. An
  // amplitude of 0.03125 yields 0.5.
  const float a = std::pow(std::max(amplitude, 0.0f), 0.2f);
  if (a < 0.25f) return 0;
  return std::min(a, 1.0f);
}

void VoiceChatIndicator::Join(std::int32_t userId) {
  uniqueId = userId;
  bound = true;
  UpdateMute();
}

// The option is read only here, so a change of it needs another call.
void VoiceChatIndicator::UpdateMute() {
  const bool local =
      bound && std::to_string(uniqueId) == services::Services::Server().OwnAccount().userId;
  isMute = local && Config::instance().voiceChat == Config::EnumVoiceChat::Mute;
}

void VoiceChatIndicator::Left() {
  uniqueId = 0;
  bound = false;
  isMute = false;
}

bool VoiceChatIndicator::IsSpeaking() const {
  if (isMute || !bound) return false;
  const auto state = services::Services::Online().GetVoicePlayerState(uniqueId);
  return state && state->isSpeaking;
}

void VoiceChatIndicator::Step(bool speaking, float amplitude, float deltaTime) {
  const float before = intensity;
  // Loudness raises the mark at once but lowers it gradually: from 0.8, a level of 0.3 after 0.1 s
  // gives 0.7, silence 0.6.
  if (!speaking) {
    if (intensity > 0) intensity = std::max(intensity - 2 * deltaTime, 0.0f);
  } else {
    intensity = std::max(Level(amplitude), intensity - deltaTime);
  }
  if (intensity != before) object().SetLocalScale({1 + intensity, 1 + intensity, 1});
}

void VoiceChatIndicator::Update() {
  const auto state =
      isMute || !bound ? std::nullopt : services::Services::Online().GetVoicePlayerState(uniqueId);
  const bool speaking = state && state->isSpeaking;
  Step(speaking, state ? state->amplitude : 0.0f, static_cast<float>(engine::Time::deltaTime()));
}

}  // namespace daifugo
