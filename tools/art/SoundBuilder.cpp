/*
 * Synthesizes each entry of the sound list and writes it as a WAV file. Music entries go through
 * Compose, which builds a looping piece from a chord line; the rest are either note phrases or
 * noise bursts, chosen by type. Each route fills a sample buffer through a Synth of its own, and
 * BuildSounds writes that buffer at the matching rate. The first failure stops the run, leaving
 * the files already written in place.
 */
#include "SoundBuilder.h"

#include <filesystem>
#include <sstream>

#include "Synth.h"

namespace daifugo::art {
namespace {

// A buffer must be written at the rate it was synthesized with, or its pitch and length change.
// BuildSounds makes the same music or effect choice again when it calls WriteWav.
constexpr int kEffectRate = 22050;
constexpr int kMusicRate = 16000;

// "C5:0.1 E5+G5:0.4 R:0.1": notes and chords one after the other, with their lengths.
struct Step {
  // Empty for a rest, which still takes up its length.
  std::vector<int> notes;
  double length;
};

// For "E5+G5:0.4" the part before the colon gives two notes sounding together and the part after
// it 0.4 seconds. A missing colon, an unknown note or a text without steps fails.
bool ParseSteps(const std::string& text, std::vector<Step>& out) {
  std::istringstream in(text);
  for (std::string tok; in >> tok;) {
    const size_t colon = tok.find(':');
    if (colon == std::string::npos) return false;
    Step s;
    s.length = std::stod(tok.substr(colon + 1));
    std::istringstream notes(tok.substr(0, colon));
    for (std::string n; std::getline(notes, n, '+');) {
      if (n == "R") continue;
      const int m = NoteNumber(n);
      if (m < 0) return false;
      s.notes.push_back(m);
    }
    out.push_back(std::move(s));
  }
  return !out.empty();
}

bool NotesEffect(const ArtEntry& e, std::vector<float>& out, std::string& error) {
  std::vector<Step> steps;
  Voice voice, voice2;
  if (!ParseSteps(e.Get("notes"), steps) || !VoiceFromName(e.Get("voice", "bell"), voice)) {
    error = "sounds.txt line " + std::to_string(e.line) + ": bad notes or voice";
    return false;
  }
  // The second voice is optional: an unrecognised name just leaves the layer out, whereas a bad
  // main voice is an error.
  const bool layered = VoiceFromName(e.Get("voice2"), voice2);
  double total = 0;
  for (const Step& s : steps) total += s.length;
  // The extra 0.8 seconds leave room for the last notes to ring out.
  Synth syn(kEffectRate, total + 0.8);
  const double gain = e.GetDouble("gain", 0.3);
  // The phrase starts slightly after the kick, so the hit is heard first.
  double t = e.Get("boom") == "yes" ? 0.06 : 0;
  if (e.Get("boom") == "yes") {
    syn.Kick(0, 0.9);
    syn.Noise(0, 0.6, 60, 400, 40, 200, 0.5, 0.25, 7);
  }
  for (const Step& s : steps) {
    for (int m : s.notes) {
      syn.Note(voice, NoteFrequency(m), t, s.length * 0.92, gain);
      // Twelve semitones up is one octave; at 35% of the gain the layer colours the note without
      // covering it.
      if (layered) syn.Note(voice2, NoteFrequency(m + 12), t, s.length * 0.9, gain * 0.35);
    }
    t += s.length;
  }
  if (e.Get("sparkle") == "yes") {
    // A few high bell glints over the end of the phrase.
    Rng rng(11);
    // The glints start 55% into the phrase: for 2 seconds of steps, the first comes at 1.1 and the
    // last at 1.4.
    for (int i = 0; i < 6; ++i)
      syn.Note(Voice::kBell, NoteFrequency(84 + rng.Below(12)), total * 0.55 + i * 0.06, 0.05,
               gain * 0.25);
  }
  // Levels are set before trimming, so the silence threshold applies to the final loudness and not
  // to the raw mix.
  syn.Normalise(e.GetDouble("peak", 0.8));
  syn.TrimTail(0.002f);
  out = std::move(syn.samples());
  return true;
}

// Effects made of noise: the sounds of card stock and mechanics.
bool NoiseEffect(const std::string& type, std::vector<float>& out) {
  if (type == "flick") {
    Synth s(kEffectRate, 0.12);
    s.Noise(0, 0.1, 1500, 6000, 1200, 4500, 1, 0.018, 3);
    s.Normalise(0.7);
    out = std::move(s.samples());
  } else if (type == "riffle") {
    Synth s(kEffectRate, 0.7);
    // Bursts start 0.055 apart but last 0.08, so they overlap into one run. The last ends at
    // 0.575, inside the 0.7 second buffer.
    for (int i = 0; i < 10; ++i)
      s.Noise(i * 0.055, 0.08, 1400 + i * 60, 6000, 1200, 4800, 0.6 + 0.04 * (i % 3), 0.015,
              20 + i);
    s.Normalise(0.7);
    out = std::move(s.samples());
  } else if (type == "slap") {
    Synth s(kEffectRate, 0.25);
    s.Noise(0, 0.2, 150, 2500, 100, 1200, 1, 0.035, 5);
    s.Noise(0, 0.05, 2000, 8000, 2000, 8000, 0.4, 0.006, 6);
    s.Normalise(0.8);
    out = std::move(s.samples());
  } else if (type == "swoosh") {
    Synth s(kEffectRate, 0.4);
    s.Noise(0, 0.38, 3000, 9000, 500, 2000, 1, 0.14, 8);
    s.Normalise(0.6);
    out = std::move(s.samples());
  } else if (type == "ratchet") {
    Synth s(kEffectRate, 0.6);
    // Here the 0.03 second bursts are shorter than their 0.07 spacing, which keeps the clicks
    // separate.
    for (int i = 0; i < 8; ++i) s.Noise(i * 0.07, 0.03, 1800, 7000, 1800, 7000, 1, 0.006, 40 + i);
    s.Normalise(0.6);
    out = std::move(s.samples());
  } else {
    // No message is set here; BuildSounds supplies one when `error` is still empty.
    return false;
  }
  return true;
}

// ---- Music ---------------------------------------------------------------------------

struct Chord {
  int root;                // MIDI of the root in octave 3
  std::vector<int> tones;  // semitones above the root
};

// "F#m7" splits into the root F#, looked up as "F#3", and the quality "m7", giving tones 0, 3, 7,
// 10. An unlisted quality fails even though out.root is already set.
bool ParseChord(const std::string& name, Chord& out) {
  if (name.empty()) return false;
  std::string rootName(1, name[0]);
  size_t i = 1;
  if (i < name.size() && (name[i] == '#' || name[i] == 'b')) rootName += name[i++];
  const int root = NoteNumber(rootName + "3");
  if (root < 0) return false;
  const std::string quality = name.substr(i);
  out.root = root;
  if (quality.empty())
    out.tones = {0, 4, 7};
  else if (quality == "m")
    out.tones = {0, 3, 7};
  else if (quality == "7")
    out.tones = {0, 4, 7, 10};
  else if (quality == "m7")
    out.tones = {0, 3, 7, 10};
  else if (quality == "maj7")
    out.tones = {0, 4, 7, 11};
  else
    return false;
  return true;
}

// The melody note nearest to `target` that belongs to the chord (strong beats) or the scale.
int Nearest(int target, const std::vector<int>& pitchClasses) {
  // Searches outwards and tries upwards first, so ties go up: 61 against C major gives 62, not 60.
  // Classes must lie in 0..11; the target comes back unchanged only if none matches, as with an
  // empty list.
  for (int d = 0; d < 12; ++d) {
    for (int sign : {1, -1}) {
      const int m = target + sign * d;
      for (int pc : pitchClasses) {
        if (((m % 12) + 12) % 12 == pc) return m;
      }
    }
  }
  return target;
}

// Works bar by bar, one chord each: pad and bass, optional arpeggio, lead melody, then optional
// drums, all mixed into one Synth. Rhythms are chosen beforehand so that later bars can repeat
// earlier ones.
bool Compose(const ArtEntry& e, std::vector<float>& out, std::string& error) {
  std::vector<Chord> chords;
  std::istringstream in(e.Get("chords"));
  for (std::string c; in >> c;) {
    Chord ch;
    if (!ParseChord(c, ch)) {
      error = "sounds.txt line " + std::to_string(e.line) + ": bad chord '" + c + "'";
      return false;
    }
    chords.push_back(ch);
  }
  Voice lead, arpVoice;
  if (chords.empty() || !VoiceFromName(e.Get("lead", "bell"), lead)) {
    error = "sounds.txt line " + std::to_string(e.line) + ": needs chords and a lead voice";
    return false;
  }
  const bool arp = VoiceFromName(e.Get("arp"), arpVoice);
  // In seconds: at 120 bpm a beat is 0.5 and a bar 2, so eight chords last 16.
  const double beat = 60.0 / e.GetDouble("bpm", 100);
  const double bar = beat * 4;
  const double length = bar * static_cast<double>(chords.size());
  const std::string drums = e.Get("drums", "none");
  const int keyRoot = NoteNumber(e.Get("key", "C") + "4") % 12;
  const bool minor = e.Get("scale") == "minor";
  std::vector<int> scale;
  for (int s :
       minor ? std::vector<int>{0, 2, 3, 5, 7, 8, 10} : std::vector<int>{0, 2, 4, 5, 7, 9, 11})
    scale.push_back((keyRoot + s) % 12);

  // Two spare seconds catch notes ringing past the last bar; WrapLoop is later given the length
  // without them.
  Synth syn(kMusicRate, length + 2.0);
  // One generator supplies the rhythms and then the melody, so adding or moving a draw changes the
  // tune that a given seed produces.
  Rng rng(static_cast<uint32_t>(e.GetInt("seed", 1)));
  // Rhythms of one bar in beats; the second half of the piece answers the first.
  const std::vector<std::vector<double>> rhythms = {
      {1, 1, 1, 1}, {1.5, 0.5, 1, 1}, {0.5, 0.5, 1, 2}, {2, 1, 1}, {1, 1, 2}, {1, 0.5, 0.5, 2}};
  std::vector<int> barRhythm(chords.size());
  // Rounded up so that b - half stays within the first half: with five chords, bars 3 and 4 reuse
  // the rhythms of bars 0 and 1.
  const size_t half = (chords.size() + 1) / 2;
  for (size_t b = 0; b < chords.size(); ++b)
    barRhythm[b] = b < half ? rng.Below(static_cast<int>(rhythms.size())) : barRhythm[b - half];
  // Keys above 6 drop an octave, so the starting note lies between 67 and 78, well inside the 64
  // to 84 range used below.
  int melody = 72 + keyRoot - (keyRoot > 6 ? 12 : 0);
  for (size_t b = 0; b < chords.size(); ++b) {
    const Chord& ch = chords[b];
    const double t0 = bar * static_cast<double>(b);
    std::vector<int> chordPcs;
    for (int tone : ch.tones) chordPcs.push_back((ch.root + tone) % 12);
    // Pad chord and bass.
    for (int tone : ch.tones)
      syn.Note(Voice::kPad, NoteFrequency(ch.root + 12 + tone), t0, bar * 0.95, 0.05);
    syn.Note(Voice::kBass, NoteFrequency(ch.root - 12), t0, beat * 1.4, 0.3);
    // Odd bars move to the fifth and even bars to the octave, which varies the bass under a
    // repeated chord.
    syn.Note(Voice::kBass, NoteFrequency(ch.root - 12 + (b % 2 ? 7 : 12)), t0 + beat * 2,
             beat * 0.9, 0.22);
    syn.Note(Voice::kBass, NoteFrequency(ch.root - 12), t0 + beat * 3, beat * 0.9, 0.22);
    if (arp) {
      for (int k = 0; k < 8; ++k) {
        // Cycles through the tones and goes up an octave halfway. A major triad gives 0, 4, 7, 0,
        // 16, 19, 12, 16.
        const int tone = ch.tones[static_cast<size_t>(k) % ch.tones.size()] + (k >= 4 ? 12 : 0);
        syn.Note(arpVoice, NoteFrequency(ch.root + 24 + tone), t0 + k * beat / 2, beat * 0.4, 0.05);
      }
    }
    // Lead: chord tones on the beat, scale steps between, the last bar ends on the key note.
    double t = t0;
    // Each rhythm must add up to four beats; otherwise t would miss the next bar line.
    const std::vector<double>& r = rhythms[static_cast<size_t>(barRhythm[b])];
    for (size_t k = 0; k < r.size(); ++k) {
      const bool last = b + 1 == chords.size() && k + 1 == r.size();
      const int step = rng.Below(5) - 2;
      // The limits apply to the target before it is snapped to a pitch, so the final note can land
      // slightly outside them.
      melody = std::clamp(melody + step * 2, 64, 84);
      // The first note of a bar and notes of two beats or more take chord tones, because a clash
      // would stand out most there.
      int note = Nearest(melody, (k == 0 || r[k] >= 2) ? chordPcs : scale);
      if (last) note = Nearest(melody, {keyRoot});
      if (b >= half) note = note + 0;  // the answer keeps the first half's rhythm, new notes
      // The first note of a bar always sounds, as the draw happens only for k > 0. A skipped note
      // still moves melody and t, so it leaves a gap without shifting what follows.
      if (!(k > 0 && rng.Uniform() < 0.12))
        syn.Note(lead, NoteFrequency(note), t, r[k] * beat * 0.85, 0.16);
      melody = note;
      t += r[k] * beat;
    }
    if (drums != "none") {
      for (int k = 0; k < 4; ++k) {
        // Kicks fall on the first and third beats, and "full" adds noise hits on the other two.
        // Any value but "none" gets kicks and hats.
        if (k % 2 == 0) syn.Kick(t0 + k * beat, drums == "full" ? 0.5 : 0.32);
        if (drums == "full" && k % 2 == 1)
          syn.Noise(t0 + k * beat, 0.15, 900, 5000, 900, 5000, 0.35, 0.05,
                    static_cast<uint32_t>(b * 4 + k));
      }
      for (int k = 0; k < 8; ++k)
        syn.Hat(t0 + k * beat / 2, k % 2 ? 0.06 : 0.1, static_cast<uint32_t>(100 + b * 8 + k));
    }
  }
  syn.WrapLoop(length);
  // Comes after WrapLoop so that the peak is set on the finished loop.
  syn.Normalise(0.75);
  out = std::move(syn.samples());
  return true;
}

}  // namespace

bool BuildSounds(const ArtList& list, const std::string& outDir, std::string& error) {
  std::filesystem::create_directories(outDir + "/sound");
  std::filesystem::create_directories(outDir + "/music");
  for (const ArtEntry& e : list.sounds) {
    std::vector<float> samples;
    const bool music = e.kind == "music";
    // Ignored for music, which is chosen by kind alone.
    const std::string type = e.Get("type", "notes");
    bool ok;
    if (music)
      ok = Compose(e, samples, error);
    else if (type == "notes")
      ok = NotesEffect(e, samples, error);
    else
      ok = NoiseEffect(type, samples);
    if (!ok) {
      // Keeps a message set by Compose or NotesEffect. `error` should therefore be empty on entry,
      // or an old text would hide the unknown type.
      if (error.empty())
        error = "sounds.txt line " + std::to_string(e.line) + ": unknown type '" + type + "'";
      return false;
    }
    const std::string file = outDir + (music ? "/music/" : "/sound/") + e.name + ".wav";
    if (!WriteWav(file, music ? kMusicRate : kEffectRate, samples)) {
      error = "cannot write " + file;
      return false;
    }
  }
  return true;
}

}  // namespace daifugo::art
