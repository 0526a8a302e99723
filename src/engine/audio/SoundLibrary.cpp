/*
 * Turns a bare asset name into the path of an existing file and builds a clip from it; an empty
 * path from FindFile becomes a null clip. Effects also get a length measured from the WAV header,
 * while music is given none here.
 */
#include "engine/audio/SoundLibrary.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/render/AssetFolder.h"

namespace engine {
namespace {

std::string FindFile(const std::string& folder, const std::string& name) {
  // Checked before the name is joined to the folder, so a refused name never reaches the file
  // system.
  if (!AssetFolder::IsSafeName(name)) return {};
  std::error_code ec;
  // The .wav wins when both files exist.
  for (const char* ext : {".wav", ".ogg"}) {
    std::string path = folder + "/" + name + ext;
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  return {};
}

// A WAV file's length from its header's byte rate, so the silent back end ends voices in time.
double WavSeconds(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char h[44] = {};
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return 0;
  // An .ogg fails this test and returns 0, the value for an unknown length.
  if (std::memcmp(h, "RIFF", 4) != 0 || std::memcmp(h + 8, "WAVE", 4) != 0) return 0;
  std::uint32_t byteRate = h[28] | (h[29] << 8) | (h[30] << 16) | (std::uint32_t(h[31]) << 24);
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (ec || byteRate == 0 || size <= sizeof h) return 0;
  // Everything after the 44-byte header counts as sound: 176444 bytes at 176400 bytes per second
  // give 1 s.
  return static_cast<double>(size - sizeof h) / byteRate;
}

}  // namespace

std::shared_ptr<AudioClip> SoundLibrary::Effect(const std::string& name) {
  std::string path = FindFile(AssetFolder::SoundFolder(), name);
  if (path.empty()) return nullptr;
  auto clip = AudioClip::EffectFromFile(name, path);
  clip->SetLengthSeconds(WavSeconds(path));
  return clip;
}

std::shared_ptr<AudioClip> SoundLibrary::Music(const std::string& name) {
  std::string path = FindFile(AssetFolder::MusicFolder(), name);
  if (path.empty()) return nullptr;
  return AudioClip::StreamFromFile(name, path);
}

}  // namespace engine
