// Small additive synthesiser: voices, noise and filters rendered into a float buffer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace daifugo::art {

enum class Voice { kBell, kPluck, kBrass, kPad, kChip, kBass, kMarimba };

// Deterministic noise and choices (a fixed linear congruential sequence).
class Rng {
 public:
  explicit Rng(uint32_t seed) : state_(seed) {}
  double Uniform() {  // [0, 1)
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) / 16777216.0;
  }
  double Signed() { return Uniform() * 2 - 1; }
  int Below(int n) { return static_cast<int>(Uniform() * n); }

 private:
  uint32_t state_;
};

class Synth {
 public:
  Synth(int sampleRate, double seconds)
      : rate_(sampleRate), buf_(static_cast<size_t>(sampleRate * seconds) + 1) {}

  int rate() const { return rate_; }
  double seconds() const { return static_cast<double>(buf_.size()) / rate_; }
  std::vector<float>& samples() { return buf_; }

  // One note of a voice from `start` for `length` seconds (its release rings on after).
  void Note(Voice voice, double freq, double start, double length, double gain);
  // Band-limited noise burst: a one-pole band between `low` and `high` Hz, moving from the
  // first pair to the second over its length, with a fast attack and an exponential decay.
  void Noise(double start, double length, double lowFrom, double highFrom, double lowTo,
             double highTo, double gain, double decay, uint32_t seed);
  void Kick(double start, double gain);
  void Hat(double start, double gain, uint32_t seed);
  // Wraps everything past `loopLength` seconds onto the start, so the track loops seamlessly.
  void WrapLoop(double loopLength);
  // Cuts the silent tail after the last sample louder than `floor`, fading the last 15 ms.
  void TrimTail(float floor);
  // Scales the peak to `peak` (0..1) after a gentle soft clip.
  void Normalise(double peak);

 private:
  void Add(size_t i, double v) {
    if (i < buf_.size()) buf_[i] += static_cast<float>(v);
  }
  int rate_;
  std::vector<float> buf_;
};

// MIDI note number of a name such as "C4", "F#5" or "Bb3"; -1 when it is not one.
int NoteNumber(std::string_view name);
double NoteFrequency(int midi);
bool VoiceFromName(const std::string& name, Voice& out);

// Writes mono 16-bit PCM WAV; false on failure.
bool WriteWav(const std::string& file, int sampleRate, const std::vector<float>& samples);

}  // namespace daifugo::art
