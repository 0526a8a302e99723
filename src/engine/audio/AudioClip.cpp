/*
 * Builds clips that hold only encoded bytes or a path, and decodes an effect the first time
 * DecodedChunk is called, keeping the result until the clip dies.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace engine {

std::shared_ptr<AudioClip> AudioClip::EffectFromBytes(std::string name,
                                                      std::vector<std::uint8_t> bytes) {
  std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), Kind::Effect));
  clip->bytes_ = std::move(bytes);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::EffectFromFile(std::string name, std::string path) {
  std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), Kind::Effect));
  clip->path_ = std::move(path);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::StreamFromFile(std::string name, std::string path) {
  std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), Kind::Stream));
  clip->path_ = std::move(path);
  return clip;
}

AudioClip::~AudioClip() {
  // The chunk belongs to SDL_mixer's device; after the device closed it is freed by no one.
  if (chunk_ && Mix_QuerySpec(nullptr, nullptr, nullptr)) Mix_FreeChunk(chunk_);
}

Mix_Chunk* AudioClip::DecodedChunk() const {
  if (decodeTried_ || kind_ != Kind::Effect) return chunk_;
  // Set before decoding, so a failed attempt is remembered and later calls return null without
  // reading the data again.
  decodeTried_ = true;
  if (!bytes_.empty()) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    // The 1 makes SDL_mixer close rw itself, on failure too; rw reads bytes_ in place without
    // copying.
    if (rw) chunk_ = Mix_LoadWAV_RW(rw, 1);
  } else if (!path_.empty()) {
    chunk_ = Mix_LoadWAV(path_.c_str());
  }
  return chunk_;
}

}  // namespace engine
