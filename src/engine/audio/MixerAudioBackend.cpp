/*
 * Maps voices and music onto SDL_mixer's channels and its one music stream. PlayEffect packs the
 * channel and a per-channel counter into the voice id, and the other voice calls go through
 * ChannelOf, which rejects ids whose channel has since been reused. Clips are held by shared
 * pointers while SDL_mixer may still read their data.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

namespace engine {
namespace {
int ToMixVolume(float v) {
  // For example, 0.5 becomes 64 of SDL_mixer's 128; the fraction is cut off.
  return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME);
}
}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  Mix_AllocateChannels(kChannels);
  return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
}

MixerAudioBackend::~MixerAudioBackend() {
  // Sounds are halted before playing_ lets go of the clips, and the clips go while the device is
  // still open, since AudioClip frees its chunk only then.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  playing_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerAudioBackend::ChannelOf(VoiceId voice) const {
  if (voice < 0) return -1;
  // Voice 69 is channel 5 (69 % 32) of generation 2 (69 / 32); once that channel plays again its
  // generation is 3 and 69 yields -1.
  int channel = voice % kChannels;
  return generation_[channel] == voice / kChannels ? channel : -1;
}

AudioBackend::VoiceId MixerAudioBackend::PlayEffect(const std::shared_ptr<AudioClip>& clip,
                                                    bool loop, float volume) {
  Mix_Chunk* chunk = clip ? clip->DecodedChunk() : nullptr;
  if (!chunk) return -1;
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || channel >= kChannels) return -1;
  Mix_Volume(channel, ToMixVolume(volume));
  ++generation_[channel];
  playing_[channel] = clip;  // the chunk must outlive the sound
  return channel + kChannels * generation_[channel];
}

void MixerAudioBackend::StopVoice(VoiceId voice) {
  if (int ch = ChannelOf(voice); ch >= 0) Mix_HaltChannel(ch);
}

void MixerAudioBackend::SetVoiceVolume(VoiceId voice, float volume) {
  if (int ch = ChannelOf(voice); ch >= 0) Mix_Volume(ch, ToMixVolume(volume));
}

bool MixerAudioBackend::IsVoicePlaying(VoiceId voice) const {
  int ch = ChannelOf(voice);
  return ch >= 0 && Mix_Playing(ch) != 0;
}

bool MixerAudioBackend::PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
  StopMusic();
  if (!clip || clip->path().empty()) return false;
  music_ = Mix_LoadMUS(clip->path().c_str());
  if (!music_) return false;
  musicClip_ = clip;
  Mix_VolumeMusic(ToMixVolume(volume));
  // The two calls count differently: 1 plays music once, while an effect's 0 means no extra
  // repeats.
  return Mix_PlayMusic(music_, loop ? -1 : 1) == 0;
}

void MixerAudioBackend::StopMusic() {
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  music_ = nullptr;
  musicClip_.reset();
}

void MixerAudioBackend::SetMusicVolume(float volume) {
  Mix_VolumeMusic(ToMixVolume(volume));
}

bool MixerAudioBackend::IsMusicPlaying() const {
  return music_ && Mix_PlayingMusic() != 0;
}

}  // namespace engine
