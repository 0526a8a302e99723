#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "Geometry.h"

namespace daifugo::art {
namespace {

struct Partial {
  double ratio, amp, decay;  // decay: e-folding time in seconds (0 = sustained)
};

struct VoiceShape {
  std::vector<Partial> partials;
  double attack, release;
  double vibrato;
};

const VoiceShape& Shape(Voice v) {
  static const VoiceShape bell{
      {{1, 1, 1.2}, {2.0, 0.35, 0.6}, {2.76, 0.3, 0.5}, {5.4, 0.12, 0.25}, {8.9, 0.05, 0.12}},
      0.003,
      0.4,
      0};
  static const VoiceShape pluck{
      {{1, 1, 0.5}, {2, 0.5, 0.3}, {3, 0.28, 0.2}, {4, 0.15, 0.15}, {5, 0.08, 0.1}},
      0.002,
      0.15,
      0};
  static const VoiceShape brass{
      {{1, 1, 0}, {2, 0.7, 0}, {3, 0.45, 0}, {4, 0.3, 0}, {5, 0.18, 0}, {6, 0.1, 0}},
      0.035,
      0.12,
      0.004};
  static const VoiceShape pad{
      {{1, 1, 0}, {2, 0.3, 0}, {3, 0.12, 0}, {1.005, 0.6, 0}, {0.5, 0.25, 0}}, 0.25, 0.6, 0.003};
  static const VoiceShape chip{
      {{1, 1, 0}, {3, 0.33, 0}, {5, 0.2, 0}, {7, 0.14, 0}}, 0.004, 0.05, 0};
  static const VoiceShape bass{{{1, 1, 0.9}, {2, 0.35, 0.4}, {3, 0.1, 0.2}}, 0.006, 0.08, 0};
  static const VoiceShape marimba{{{1, 1, 0.35}, {4, 0.25, 0.08}, {10, 0.05, 0.03}}, 0.002, 0.1, 0};
  switch (v) {
    case Voice::kBell:
      return bell;
    case Voice::kPluck:
      return pluck;
    case Voice::kBrass:
      return brass;
    case Voice::kPad:
      return pad;
    case Voice::kChip:
      return chip;
    case Voice::kBass:
      return bass;
    case Voice::kMarimba:
      return marimba;
  }
  return bell;
}

}  // namespace

void Synth::Note(Voice voice, double freq, double start, double length, double gain) {
  const VoiceShape& sh = Shape(voice);
  const double total = length + sh.release;
  const size_t s0 = static_cast<size_t>(start * rate_);
  const size_t n = static_cast<size_t>(total * rate_);
  const double nyquist = rate_ * 0.45;
  for (const Partial& p : sh.partials) {
    const double f = freq * p.ratio;
    if (f >= nyquist) continue;
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / rate_;
      double env = std::min(1.0, t / sh.attack);
      if (t > length) env *= std::max(0.0, 1.0 - (t - length) / sh.release);
      if (p.decay > 0) env *= std::exp(-t / p.decay);
      const double vib =
          sh.vibrato > 0 ? 1 + sh.vibrato * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t * 3) : 1;
      phase += 2 * kPi * f * vib / rate_;
      Add(s0 + i, gain * p.amp * env * std::sin(phase));
    }
  }
}

void Synth::Noise(double start, double length, double lowFrom, double highFrom, double lowTo,
                  double highTo, double gain, double decay, uint32_t seed) {
  Rng rng(seed);
  const size_t s0 = static_cast<size_t>(start * rate_);
  const size_t n = static_cast<size_t>(length * rate_);
  double lp = 0, hp = 0, prev = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate_, u = t / length;
    const double lo = lowFrom + (lowTo - lowFrom) * u, hi = highFrom + (highTo - highFrom) * u;
    const double x = rng.Signed();
    // Low pass at `hi`, then high pass at `lo`: a band of the noise.
    const double a = 1 - std::exp(-2 * kPi * hi / rate_);
    lp += a * (x - lp);
    const double b = std::exp(-2 * kPi * lo / rate_);
    hp = b * (hp + lp - prev);
    prev = lp;
    const double env = std::min(1.0, t / 0.002) * std::exp(-t / decay);
    Add(s0 + i, gain * env * hp);
  }
}

void Synth::Kick(double start, double gain) {
  const size_t s0 = static_cast<size_t>(start * rate_);
  const size_t n = static_cast<size_t>(0.22 * rate_);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate_;
    phase += 2 * kPi * (45 + 90 * std::exp(-t / 0.03)) / rate_;
    Add(s0 + i, gain * std::exp(-t / 0.07) * std::sin(phase));
  }
}

void Synth::Hat(double start, double gain, uint32_t seed) {
  // Keep the band below the Nyquist limit of low-rate music files.
  const double top = std::min(10000.0, rate_ * 0.45);
  Noise(start, 0.05, top * 0.6, top, top * 0.6, top, gain, 0.012, seed);
}

void Synth::WrapLoop(double loopLength) {
  const size_t loop = static_cast<size_t>(loopLength * rate_);
  for (size_t i = loop; i < buf_.size(); ++i) buf_[i % loop] += buf_[i];
  buf_.resize(std::min(buf_.size(), loop));
}

void Synth::TrimTail(float floor) {
  size_t end = buf_.size();
  while (end > 0 && std::abs(buf_[end - 1]) < floor) --end;
  const size_t fade = std::min(end, static_cast<size_t>(rate_ * 0.015));
  for (size_t i = 0; i < fade; ++i) buf_[end - fade + i] *= static_cast<float>(fade - i) / fade;
  buf_.resize(std::max<size_t>(end, 1));
}

void Synth::Normalise(double peak) {
  float top = 0;
  for (float& v : buf_) {
    v = static_cast<float>(std::tanh(v * 0.8) / 0.8);
    top = std::max(top, std::abs(v));
  }
  if (top <= 0) return;
  const float k = static_cast<float>(peak / top);
  for (float& v : buf_) v *= k;
}

int NoteNumber(std::string_view name) {
  if (name.size() < 2) return -1;
  static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name[0] < 'A' || name[0] > 'G') return -1;
  int n = base[name[0] - 'A'];
  size_t i = 1;
  if (name[i] == '#')
    n += 1, ++i;
  else if (name[i] == 'b')
    n -= 1, ++i;
  if (i >= name.size() || name[i] < '0' || name[i] > '8' || i + 1 != name.size()) return -1;
  return (name[i] - '0' + 1) * 12 + n;
}

double NoteFrequency(int midi) {
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

bool VoiceFromName(const std::string& name, Voice& out) {
  static const std::pair<const char*, Voice> table[] = {
      {"bell", Voice::kBell},      {"pluck", Voice::kPluck}, {"brass", Voice::kBrass},
      {"pad", Voice::kPad},        {"chip", Voice::kChip},   {"bass", Voice::kBass},
      {"marimba", Voice::kMarimba}};
  for (const auto& [n, v] : table) {
    if (name == n) {
      out = v;
      return true;
    }
  }
  return false;
}

bool WriteWav(const std::string& file, int sampleRate, const std::vector<float>& samples) {
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](uint16_t v) {
    out.put(static_cast<char>(v & 0xFF));
    out.put(static_cast<char>(v >> 8));
  };
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<uint32_t>(sampleRate));
  u32(static_cast<uint32_t>(sampleRate * 2));
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  for (float v : samples) {
    const long s = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767);
    u16(static_cast<uint16_t>(static_cast<int16_t>(s)));
  }
  return static_cast<bool>(out);
}

}  // namespace daifugo::art
