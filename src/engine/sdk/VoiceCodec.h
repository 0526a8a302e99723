#pragma once
// Opus for voice chat: 48 kHz mono, 20 ms frames, tuned for speech. One encoder for the
// microphone and one decoder per speaker; a frame that does not decode is refused, never a
// crash, and a lost frame can be concealed by the decoder.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct OpusEncoder;
struct OpusDecoder;

namespace engine::sdk {

class VoiceCodec {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr std::size_t kFrameSamples = 960;  // 20 ms
  static constexpr std::size_t kMaxPacketBytes = 1275;
  using Frame = std::array<std::int16_t, kFrameSamples>;

  class Encoder {
   public:
    Encoder();
    ~Encoder();
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
    bool ok() const { return state_ != nullptr; }
    // The packet of one frame; empty when the encoder could not be made or failed.
    std::vector<std::uint8_t> Encode(const Frame& pcm);

   private:
    OpusEncoder* state_ = nullptr;
  };

  class Decoder {
   public:
    Decoder();
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    bool ok() const { return state_ != nullptr; }
    // The frame of a packet; nothing when the packet is not one 20 ms Opus frame.
    std::optional<Frame> Decode(std::span<const std::uint8_t> packet);
    // A stand-in for one lost frame, from what was decoded before.
    Frame Conceal();

   private:
    OpusDecoder* state_ = nullptr;
  };

  // The largest magnitude in a frame, 0..1.
  static float Peak(const Frame& pcm);
};

}  // namespace engine::sdk
