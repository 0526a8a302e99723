/*
 * Wraps one Opus state per Encoder or Decoder object, made in the constructor and destroyed with
 * it. A failed creation leaves the state null, and the coding methods test for that first, giving
 * an empty packet, nothing or silence. Decode and Conceal advance the same decoder state, so a
 * speaker's packets and gaps must be handed over in playing order.
 */
#include "engine/sdk/VoiceCodec.h"

#include <opus.h>

#include <algorithm>
#include <cstdlib>

namespace engine::sdk {
namespace {

constexpr int kFrame = static_cast<int>(VoiceCodec::kFrameSamples);

}  // namespace

VoiceCodec::Encoder::Encoder() {
  int error = OPUS_OK;
  state_ = opus_encoder_create(kSampleRate, 1, OPUS_APPLICATION_VOIP, &error);
  if (error != OPUS_OK) state_ = nullptr;
}

VoiceCodec::Encoder::~Encoder() {
  if (state_ != nullptr) opus_encoder_destroy(state_);
}

std::vector<std::uint8_t> VoiceCodec::Encoder::Encode(const Frame& pcm) {
  if (state_ == nullptr) return {};
  // Room for the largest packet; the buffer is cut to the size Opus reports after encoding.
  std::vector<std::uint8_t> packet(kMaxPacketBytes);
  const opus_int32 size = opus_encode(state_, pcm.data(), kFrame, packet.data(),
                                      static_cast<opus_int32>(packet.size()));
  if (size <= 0) return {};
  packet.resize(static_cast<std::size_t>(size));
  return packet;
}

VoiceCodec::Decoder::Decoder() {
  int error = OPUS_OK;
  state_ = opus_decoder_create(kSampleRate, 1, &error);
  if (error != OPUS_OK) state_ = nullptr;
}

VoiceCodec::Decoder::~Decoder() {
  if (state_ != nullptr) opus_decoder_destroy(state_);
}

std::optional<VoiceCodec::Frame> VoiceCodec::Decoder::Decode(std::span<const std::uint8_t> packet) {
  // Opus reads a zero length as a lost frame, which is Conceal's job, so an empty packet is
  // refused here.
  if (state_ == nullptr || packet.empty() || packet.size() > kMaxPacketBytes) return std::nullopt;
  const auto size = static_cast<opus_int32>(packet.size());
  // Only a packet of exactly one 20 ms frame fits the playout clock.
  if (opus_decoder_get_nb_samples(state_, packet.data(), size) != kFrame) return std::nullopt;
  Frame pcm{};
  if (opus_decode(state_, packet.data(), size, pcm.data(), kFrame, 0) != kFrame) {
    return std::nullopt;
  }
  return pcm;
}

VoiceCodec::Frame VoiceCodec::Decoder::Conceal() {
  Frame pcm{};
  if (state_ == nullptr) return pcm;
  // On failure the frame stays silent, which is concealment too.
  if (opus_decode(state_, nullptr, 0, pcm.data(), kFrame, 0) != kFrame) pcm.fill(0);
  return pcm;
}

float VoiceCodec::Peak(const Frame& pcm) {
  int peak = 0;
  // The magnitude is taken as an int because that of the lowest sample, 32768, does not fit 16
  // bits. Divided by 32767 it slightly exceeds 1, hence the limit below.
  for (const std::int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return std::min(1.0f, static_cast<float>(peak) / 32767.0f);
}

}  // namespace engine::sdk
