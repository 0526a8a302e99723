#pragma once
// One remote member's voice: its playout buffer and decoder, and what the seat's indicator
// reads of it. It speaks while frames keep playing and for 0.1 s after the last one; its
// amplitude is the peak of the last frame played.

#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "engine/sdk/VoiceCodec.h"
#include "online/VoiceJitterBuffer.h"

namespace daifugo {

class VoiceSpeaker {
 public:
  static constexpr double kSpeakingHoldSeconds = 0.1;

  explicit VoiceSpeaker(std::string nickname) : nickname_(std::move(nickname)) {}

  const std::string& nickname() const { return nickname_; }
  // Queues a received frame; false when it came too late or twice.
  bool Receive(std::uint32_t sequence, std::span<const std::uint8_t> opus);
  // What this speaker plays in the next 20 ms (silence when nothing), at `now` seconds.
  engine::sdk::VoiceCodec::Frame Tick(double now);

  bool IsSpeaking(double now) const;
  float amplitude() const { return amplitude_; }
  // Frames that did not decode; each was dropped and played as silence.
  std::uint32_t undecodable() const { return undecodable_; }

 private:
  std::string nickname_;
  VoiceJitterBuffer buffer_;
  engine::sdk::VoiceCodec::Decoder decoder_;
  float amplitude_ = 0;
  bool played_ = false;
  double lastPlayed_ = 0;
  std::uint32_t undecodable_ = 0;
};

}  // namespace daifugo
