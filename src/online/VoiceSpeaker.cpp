/*
 * Turns one speaker's packets into the PCM of each tick: Receive files them in the jitter buffer,
 * and Tick pops one, has the decoder decode or conceal it, and notes its peak and time for the
 * speaking indicator.
 */
#include "online/VoiceSpeaker.h"

namespace daifugo {

using engine::sdk::VoiceCodec;

bool VoiceSpeaker::Receive(std::uint32_t sequence, std::span<const std::uint8_t> opus) {
  return buffer_.Push(sequence, opus);
}

VoiceCodec::Frame VoiceSpeaker::Tick(double now) {
  const VoiceJitterBuffer::Tick tick = buffer_.Pop();
  VoiceCodec::Frame pcm{};
  switch (tick.kind) {
    case VoiceJitterBuffer::Kind::Silence:
      break;
    case VoiceJitterBuffer::Kind::Conceal:
      pcm = decoder_.Conceal();
      break;
    case VoiceJitterBuffer::Kind::Frame:
      if (const auto decoded = decoder_.Decode(tick.opus)) {
        pcm = *decoded;
      } else {
        // Returning here leaves amplitude_ and lastPlayed_ untouched, so a frame that fails to
        // decode does not prolong the speaking state.
        ++undecodable_;
        return pcm;
      }
      break;
  }
  if (tick.kind != VoiceJitterBuffer::Kind::Silence) {
    amplitude_ = VoiceCodec::Peak(pcm);
    played_ = true;
    lastPlayed_ = now;
  }
  return pcm;
}

bool VoiceSpeaker::IsSpeaking(double now) const {
  return played_ && now - lastPlayed_ < kSpeakingHoldSeconds;
}

}  // namespace daifugo
