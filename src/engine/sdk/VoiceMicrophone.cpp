/*
 * Hands out recorded sound in whole codec frames, taken from the capture device or from a private
 * copy of the shared tone source. Open picks the source, Read drains it and Close releases it;
 * Open closes first, so a microphone can be reopened directly.
 */
#include "engine/sdk/VoiceMicrophone.h"

#include <SDL.h>

#include <algorithm>

#include "engine/sdk/PermissionClass.h"

namespace engine::sdk {
namespace {

std::optional<VoiceToneSource>& Tone() {
  static std::optional<VoiceToneSource> tone;
  return tone;
}

constexpr double kFrameSeconds =
    static_cast<double>(VoiceCodec::kFrameSamples) / VoiceCodec::kSampleRate;
// At most this many frames are read at once, so a stalled frame clock cannot flood the room.
constexpr std::size_t kMaxFramesPerRead = 10;

}  // namespace

void VoiceMicrophone::SetToneSource(std::optional<VoiceToneSource> tone) {
  Tone() = std::move(tone);
  // Without a tone this passes nullopt rather than false, so the absence of a tone is not reported
  // as an absent microphone.
  PermissionClass::SetMicrophonePresent(Tone() ? std::optional<bool>(true) : std::nullopt);
}

const std::optional<VoiceToneSource>& VoiceMicrophone::toneSource() {
  return Tone();
}

VoiceMicrophone::~VoiceMicrophone() {
  Close();
}

bool VoiceMicrophone::Open(double now) {
  Close();
  if (Tone()) {
    // A copy, so a later SetToneSource does not affect a microphone that is already open.
    tone_ = *Tone();
    next_ = now;
    recording_ = true;
    return true;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = VoiceCodec::kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = static_cast<Uint16>(VoiceCodec::kFrameSamples);
  SDL_AudioSpec have{};
  // No callback is set, which lets Read take samples from SDL's queue. Allowing no format changes
  // makes SDL convert, so the samples arrive as 48 kHz mono whatever the hardware uses.
  device_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // SDL opens devices paused; capture starts here.
  SDL_PauseAudioDevice(device_, 0);
  recording_ = true;
  return true;
}

void VoiceMicrophone::Close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
  }
  tone_.reset();
  pending_.clear();
  recording_ = false;
}

std::vector<VoiceCodec::Frame> VoiceMicrophone::Read(double now) {
  std::vector<VoiceCodec::Frame> frames;
  if (!recording_) return frames;
  if (tone_) {
    // With next_ at 1.00 and now at 1.05, the frames due at 1.00, 1.02 and 1.04 are made and next_
    // moves to 1.06.
    while (next_ <= now && frames.size() < kMaxFramesPerRead) {
      frames.push_back(tone_->NextFrame());
      next_ += kFrameSeconds;
    }
    if (next_ <= now) next_ = now;  // a long stall is skipped, never caught up
    return frames;
  }
  const Uint32 queued = SDL_GetQueuedAudioSize(device_);
  if (queued > 0) {
    const std::size_t old = pending_.size();
    // Grows by what is queued and shrinks below to what was really dequeued; samples left from the
    // last read stay in front.
    pending_.resize(old + queued / sizeof(std::int16_t));
    const Uint32 got = SDL_DequeueAudio(device_, pending_.data() + old, queued);
    pending_.resize(old + got / sizeof(std::int16_t));
  }
  std::size_t used = 0;
  // Whole frames past the read limit are consumed but not returned: of 12 pending frames the last
  // two are dropped. A remainder shorter than 960 samples waits for the next read.
  while (pending_.size() - used >= VoiceCodec::kFrameSamples) {
    VoiceCodec::Frame frame;
    std::copy_n(pending_.begin() + static_cast<std::ptrdiff_t>(used), frame.size(), frame.begin());
    used += frame.size();
    if (frames.size() < kMaxFramesPerRead) frames.push_back(frame);
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(used));
  return frames;
}

}  // namespace engine::sdk
