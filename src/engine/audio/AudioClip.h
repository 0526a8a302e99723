// A sound: either a short effect decoded whole into memory when first played, or a music
// track streamed from its file while it plays. The clip keeps its encoded bytes or its path;
// decoding belongs to the back end that plays it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class AudioClip {
 public:
  enum class Kind { Effect, Stream };

  // An effect from encoded bytes (WAV, OGG) or from a file; a music track from a file.
  static std::shared_ptr<AudioClip> EffectFromBytes(std::string name,
                                                    std::vector<std::uint8_t> bytes);
  static std::shared_ptr<AudioClip> EffectFromFile(std::string name, std::string path);
  static std::shared_ptr<AudioClip> StreamFromFile(std::string name, std::string path);

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  Kind kind() const { return kind_; }
  const std::string& path() const { return path_; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  // Length in seconds when known (0: unknown); the silent back end ends voices by it.
  double lengthSeconds() const { return lengthSeconds_; }
  void SetLengthSeconds(double s) { lengthSeconds_ = s; }

  // The decoded effect for SDL_mixer, made on first use; null when it cannot be decoded.
  Mix_Chunk* DecodedChunk() const;

 private:
  AudioClip(std::string name, Kind kind) : name_(std::move(name)), kind_(kind) {}
  std::string name_;
  Kind kind_;
  std::string path_;
  std::vector<std::uint8_t> bytes_;
  double lengthSeconds_ = 0;
  mutable Mix_Chunk* chunk_ = nullptr;
  mutable bool decodeTried_ = false;
};

}  // namespace engine
