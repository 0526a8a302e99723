#pragma once
// Playout buffer of one speaker's voice frames. Frames arrive unreliable and unordered; the
// buffer holds about 60 ms of them, hands them out one per 20 ms tick in sequence order, drops
// late and duplicate frames and conceals a single lost frame. A talk spurt that runs dry ends
// playback, and the next frames are buffered again before they play.

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace daifugo {

class VoiceJitterBuffer {
 public:
  static constexpr std::size_t kDepthFrames = 3;  // 60 ms of 20 ms frames
  static constexpr std::size_t kMaxFrames = 16;   // a burst beyond this loses its oldest frames

  enum class Kind {
    Silence,  // nothing to play
    Frame,    // `opus` is the next frame
    Conceal,  // one frame is missing: let the decoder fill the gap
  };
  struct Tick {
    Kind kind = Kind::Silence;
    std::uint32_t sequence = 0;
    std::vector<std::uint8_t> opus;
  };

  // False when the frame was dropped (late, duplicate or empty).
  bool Push(std::uint32_t sequence, std::span<const std::uint8_t> opus);
  // What plays in the next 20 ms.
  Tick Pop();
  void Reset();

  bool playing() const { return playing_; }
  std::size_t buffered() const { return frames_.size(); }

 private:
  using Frame = std::pair<std::uint32_t, std::vector<std::uint8_t>>;

  Tick Take();
  void Stop();

  std::vector<Frame> frames_;  // in sequence order
  bool playing_ = false;
  bool concealed_ = false;  // the previous tick concealed a loss
  std::size_t waited_ = 0;  // ticks spent buffering
  std::uint32_t next_ = 0;  // the sequence the next tick plays; after a spurt, the first new
  bool played_ = false;     // a spurt has played since the last reset
};

}  // namespace daifugo
