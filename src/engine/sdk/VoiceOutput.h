// The voice chat's loudspeaker: mixed 20 ms frames queued to the SDL output device at 48 kHz
// mono, and, when a recording file is set (--voice-record FILE.wav), every frame kept and
// written as WAV files on Close: FILE.wav the mix, FILE.NAME.wav each speaker's own sound.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/sdk/VoiceCodec.h"

namespace engine::sdk {

class VoiceOutput {
 public:
  static void SetRecordFile(std::string path);
  static const std::string& recordFile();
  // A 48 kHz mono 16-bit WAV file of the samples, written atomically.
  static bool WriteWav(const std::string& path, const std::vector<std::int16_t>& samples);
  // The file of one speaker's recording: "out.wav" and "12" give "out.12.wav".
  static std::string SpeakerFile(const std::string& path, const std::string& name);

  VoiceOutput() = default;
  ~VoiceOutput();
  VoiceOutput(const VoiceOutput&) = delete;
  VoiceOutput& operator=(const VoiceOutput&) = delete;

  // Opens the device; false when it cannot (the recording still works).
  bool Open();
  // The mix of one frame, and each speaker's frame by name (before the mix).
  void Play(const VoiceCodec::Frame& mixed, const std::map<std::string, VoiceCodec::Frame>& own);
  // Writes the recording, if any, and closes the device.
  void Close();

 private:
  std::uint32_t device_ = 0;
  bool recording_ = false;
  std::vector<std::int16_t> mixed_;
  std::map<std::string, std::vector<std::int16_t>> speakers_;
  std::size_t frames_ = 0;
};

}  // namespace engine::sdk
