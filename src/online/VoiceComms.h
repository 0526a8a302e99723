// One voice session of a friends room: the local microphone sent to the room's other members
// in 20 ms Opus frames while unmuted and above the noise gate, and each other member heard
// through its own playout buffer while not deafened, mixed to the loudspeaker. Remote players
// are named by their members' nicknames and made at their first frame.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/Event.h"
#include "engine/net/NetTypes.h"
#include "engine/sdk/VoiceCodec.h"
#include "engine/sdk/VoiceMicrophone.h"
#include "engine/sdk/VoiceOutput.h"
#include "online/VoiceSpeaker.h"

namespace engine::net {
class NetClient;
}

namespace daifugo {

class VoiceComms {
 public:
  // A frame whose peak is below this is not sent.
  static constexpr float kNoiseGate = 0.01f;
  static constexpr double kFrameSeconds = 0.02;

  VoiceComms(std::string localName, engine::net::NetClient& net);

  std::string localName;
  bool muted = true;     // nothing is transmitted, and the microphone is closed
  bool deafened = true;  // nothing is heard
  // A remote player heard for the first time.
  engine::Event<VoiceSpeaker&> onPlayerJoined;
  // The microphone could not be opened.
  engine::Event<> onFailedStartMic;

  // Opens the loudspeaker at `now`, and the microphone unless muted.
  void Start(double now);
  // The microphone follows `muted`: open only while transmitting (each update does this too).
  void UpdateMicrophone(double now);
  // Sends what the microphone recorded and plays what is due, up to `now`.
  void Update(double now);
  void OnVoiceFrame(const engine::net::NetVoiceFrame& frame);
  // Ends the session: closes the devices and writes a recording.
  void Stop();

  VoiceSpeaker* Find(const std::string& name);
  bool IsRecording() const { return microphone_.isRecording(); }
  bool IsLocalSpeaking(double now) const;
  float localAmplitude() const { return localAmplitude_; }
  void SetVolume(const std::string& name, float volume) { volumes_[name] = volume; }
  // Every voice player heard so far.
  void SetAllVolumes(float volume);
  std::uint32_t sentFrames() const { return sequence_; }

 private:
  void Send(const engine::sdk::VoiceCodec::Frame& frame, double now);
  void Play(double now);

  engine::net::NetClient& net_;
  engine::sdk::VoiceMicrophone microphone_;
  engine::sdk::VoiceOutput output_;
  engine::sdk::VoiceCodec::Encoder encoder_;
  std::map<std::string, std::unique_ptr<VoiceSpeaker>> speakers_;
  std::map<std::string, float> volumes_;
  std::uint32_t sequence_ = 0;
  double nextPlay_ = 0;
  bool started_ = false;
  double lastSent_ = -1;
  float localAmplitude_ = 0;
  bool micFailed_ = false;  // the microphone did not open since transmitting was switched on
};

}  // namespace daifugo
