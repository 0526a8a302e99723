/*
 * Queues mixed frames to the output device and, when a record file is set, also keeps the mix and
 * a track per speaker in memory until Close writes them as WAV files. Open decides whether to
 * record, Play feeds both paths independently, and Close, which the destructor also calls, ends
 * both. A shared frame count keeps the tracks aligned with the mix.
 */
#include "engine/sdk/VoiceOutput.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/Log.h"

namespace engine::sdk {
namespace {

std::string& RecordFile() {
  static std::string path;
  return path;
}

// Queued sound beyond this is dropped, so a slow device never builds up a long delay.
constexpr Uint32 kMaxQueuedBytes = VoiceCodec::kSampleRate / 5 * sizeof(std::int16_t);

// Low byte first whatever the machine's own order: 48000 is 0xBB80, so four bytes come out as 80
// BB 00 00.
void PutLe(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A name fit for a file name: letters, digits, '-' and '_' kept, anything else '_'.
std::string SafeName(const std::string& name) {
  std::string safe;
  for (char c : name) {
    const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                       c == '-' || c == '_';
    safe.push_back(plain ? c : '_');
  }
  return safe.empty() ? "_" : safe;
}

}  // namespace

void VoiceOutput::SetRecordFile(std::string path) {
  RecordFile() = std::move(path);
}

const std::string& VoiceOutput::recordFile() {
  return RecordFile();
}

std::string VoiceOutput::SpeakerFile(const std::string& path, const std::string& name) {
  const std::filesystem::path p(path);
  std::filesystem::path out = p;
  // Only the file name is rebuilt, so the folder is kept: "rec/out.wav" with the name "a b" gives
  // "rec/out.a_b.wav".
  out.replace_filename(p.stem().string() + "." + SafeName(name) + p.extension().string());
  return out.string();
}

bool VoiceOutput::WriteWav(const std::string& path, const std::vector<std::int16_t>& samples) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string bytes = "RIFF";
  // This size counts everything after its own field: 36 remaining header bytes plus the samples. A
  // single frame has 1920 sample bytes, so 1956 is stored.
  PutLe(bytes, 36 + dataBytes, 4);
  bytes += "WAVEfmt ";
  PutLe(bytes, 16, 4);
  PutLe(bytes, 1, 2);  // PCM
  PutLe(bytes, 1, 2);  // mono
  PutLe(bytes, VoiceCodec::kSampleRate, 4);
  // Bytes per second, 48000 samples of 2 bytes; the two fields after it are the bytes per sample
  // and the bits per sample.
  PutLe(bytes, VoiceCodec::kSampleRate * 2, 4);
  PutLe(bytes, 2, 2);
  PutLe(bytes, 16, 2);
  bytes += "data";
  PutLe(bytes, dataBytes, 4);
  // A negative sample is stored as two's complement: -2 becomes 0xFFFE, written as FE FF.
  for (std::int16_t s : samples) PutLe(bytes, static_cast<std::uint16_t>(s), 2);
  const std::string temp = path + ".tmp";
  {
    // The enclosing block ends the stream's life, so its buffer is flushed and the file closed
    // before the rename.
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    if (!file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
  }
  std::error_code error;
  std::filesystem::rename(temp, path, error);
  return !error;
}

VoiceOutput::~VoiceOutput() {
  Close();
}

bool VoiceOutput::Open() {
  // Set before the device is tried, because the early returns below must leave recording on.
  recording_ = !RecordFile().empty();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = VoiceCodec::kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = static_cast<Uint16>(VoiceCodec::kFrameSamples);
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void VoiceOutput::Play(const VoiceCodec::Frame& mixed,
                       const std::map<std::string, VoiceCodec::Frame>& own) {
  // The limit is 48000 / 5 * 2 = 19200 bytes, ten frames or 200 ms. A frame that finds the queue
  // that full is not played but is still recorded below.
  if (device_ != 0 && SDL_GetQueuedAudioSize(device_) < kMaxQueuedBytes) {
    SDL_QueueAudio(device_, mixed.data(), static_cast<Uint32>(mixed.size() * sizeof(std::int16_t)));
  }
  if (!recording_) return;
  mixed_.insert(mixed_.end(), mixed.begin(), mixed.end());
  for (const auto& [name, frame] : own) {
    // frames_ counts the frames before this one. A speaker heard in frames 0 and 3 has 960 samples
    // when frame 3 arrives; the track is padded to 2880 and the new frame follows.
    std::vector<std::int16_t>& track = speakers_[name];
    // A speaker heard first later starts with the silence before it.
    track.resize(frames_ * VoiceCodec::kFrameSamples, 0);
    track.insert(track.end(), frame.begin(), frame.end());
  }
  ++frames_;
}

void VoiceOutput::Close() {
  if (recording_) {
    const std::string& path = RecordFile();
    if (!WriteWav(path, mixed_)) LogWarning("voice: the recording could not be written");
    for (auto& [name, track] : speakers_) {
      // Pads speakers who fell silent early, so each track is as long as the mix.
      track.resize(frames_ * VoiceCodec::kFrameSamples, 0);
      WriteWav(SpeakerFile(path, name), track);
    }
    // Keeps a second Close, such as the destructor's, from writing the files again.
    recording_ = false;
  }
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
  }
}

}  // namespace engine::sdk
