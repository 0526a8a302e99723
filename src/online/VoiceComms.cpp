/*
 * Runs both directions of a voice session from one clock passed in by the caller. Each update
 * first brings the microphone in line with the mute flag, then encodes and sends what was
 * recorded, then plays the frames that are due. Incoming frames go into a buffer per speaker, and
 * playback draws from those buffers in fixed steps. Nothing is sent or received before Start or
 * after Stop.
 */
#include "online/VoiceComms.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/net/NetClient.h"

namespace daifugo {

using engine::sdk::VoiceCodec;

namespace {

// At most this many frames are played at once after a stall of the frame clock.
constexpr int kMaxPlayPerUpdate = 10;

}  // namespace

VoiceComms::VoiceComms(std::string name, engine::net::NetClient& net)
    : localName(std::move(name)), net_(net) {}

void VoiceComms::Start(double now) {
  nextPlay_ = now;
  started_ = true;
  output_.Open();
  UpdateMicrophone(now);
}

void VoiceComms::UpdateMicrophone(double now) {
  if (!started_ || muted) {
    microphone_.Close();
    // Muting forgets an earlier failure, so unmuting makes a new attempt.
    micFailed_ = false;
    return;
  }
  if (microphone_.isRecording() || micFailed_) return;
  // One try each time transmitting is switched on: a failure is told once, not every frame.
  if (!microphone_.Open(now)) {
    micFailed_ = true;
    engine::LogWarning("Starting Microphone failed. no capture device opened");
    onFailedStartMic.Raise();
  }
}

void VoiceComms::Stop() {
  microphone_.Close();
  output_.Close();
  started_ = false;
}

void VoiceComms::Update(double now) {
  if (!started_) return;
  UpdateMicrophone(now);
  for (const VoiceCodec::Frame& frame : microphone_.Read(now)) Send(frame, now);
  Play(now);
}

void VoiceComms::Send(const VoiceCodec::Frame& frame, double now) {
  if (muted) return;
  const float peak = VoiceCodec::Peak(frame);
  if (peak < kNoiseGate) return;
  const std::vector<std::uint8_t> packet = encoder_.Encode(frame);
  if (packet.empty()) return;
  // The number advances only for frames really sent, so silence leaves no gap: loud, quiet, loud
  // goes out as 0 and 1.
  if (net_.SendVoice(sequence_, packet)) {
    ++sequence_;
    lastSent_ = now;
    localAmplitude_ = peak;
  }
}

void VoiceComms::Play(double now) {
  int played = 0;
  // Plays a frame for each step due. After a one-second stall 50 are due, but only 10 are played.
  while (nextPlay_ <= now && played < kMaxPlayPerUpdate) {
    std::array<std::int32_t, VoiceCodec::kFrameSamples> sum{};
    std::map<std::string, VoiceCodec::Frame> own;
    for (auto& [name, speaker] : speakers_) {
      const std::uint32_t before = speaker->undecodable();
      VoiceCodec::Frame frame = speaker->Tick(nextPlay_);
      if (speaker->undecodable() != before) {
        engine::LogWarning("voice: a frame of " + name + " did not decode and was dropped");
      }
      const auto volume = volumes_.find(name);
      const float gain = volume == volumes_.end() ? 1.0f : std::clamp(volume->second, 0.0f, 1.0f);
      for (std::size_t i = 0; i < frame.size(); ++i) {
        // The gain is at most 1, so the scaled sample still fits 16 bits. The sum needs 32: 30000
        // + 10000 is 40000 and is clamped to 32767 below.
        frame[i] = static_cast<std::int16_t>(std::lround(frame[i] * gain));
        sum[i] += frame[i];
      }
      own.emplace(name, frame);
    }
    VoiceCodec::Frame mixed;
    for (std::size_t i = 0; i < mixed.size(); ++i) {
      mixed[i] = static_cast<std::int16_t>(std::clamp(sum[i], -32768, 32767));
    }
    // While deafened only the output is skipped; speakers and clock still advance, so hearing
    // resumes at the current time.
    if (!deafened) output_.Play(mixed, own);
    nextPlay_ += kFrameSeconds;
    ++played;
  }
  // Still behind after the limit: the remaining steps are skipped rather than carried into later
  // updates.
  if (nextPlay_ <= now) nextPlay_ = now;
}

void VoiceComms::OnVoiceFrame(const engine::net::NetVoiceFrame& frame) {
  if (!started_ || deafened || frame.sender == nullptr) return;
  const std::string& name = frame.sender->nickname;
  if (name.empty() || name == localName) return;
  auto it = speakers_.find(name);
  if (it == speakers_.end()) {
    it = speakers_.emplace(name, std::make_unique<VoiceSpeaker>(name)).first;
    // Raised before the first frame is stored, so a listener can set the volume before anything of
    // this speaker is played.
    onPlayerJoined.Raise(*it->second);
  }
  it->second->Receive(frame.sequence, frame.opus);
}

void VoiceComms::SetAllVolumes(float volume) {
  for (const auto& [name, speaker] : speakers_) volumes_[name] = volume;
}

VoiceSpeaker* VoiceComms::Find(const std::string& name) {
  const auto it = speakers_.find(name);
  return it == speakers_.end() ? nullptr : it->second.get();
}

bool VoiceComms::IsLocalSpeaking(double now) const {
  // A negative time means nothing has been sent yet.
  return lastSent_ >= 0 && now - lastSent_ < VoiceSpeaker::kSpeakingHoldSeconds;
}

}  // namespace daifugo
