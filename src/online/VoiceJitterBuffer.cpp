#include "online/VoiceJitterBuffer.h"

#include <algorithm>

namespace daifugo {
namespace {

// Sequence numbers wrap; one comes before another when it is less than half the range behind.
bool Before(std::uint32_t a, std::uint32_t b) {
  return static_cast<std::int32_t>(a - b) < 0;
}

}  // namespace

bool VoiceJitterBuffer::Push(std::uint32_t sequence, std::span<const std::uint8_t> opus) {
  if (opus.empty()) return false;
  if (played_ && Before(sequence, next_)) return false;  // its time has passed
  const auto at = std::find_if(frames_.begin(), frames_.end(),
                               [&](const Frame& f) { return !Before(f.first, sequence); });
  if (at != frames_.end() && at->first == sequence) return false;  // a duplicate
  frames_.insert(at, Frame{sequence, {opus.begin(), opus.end()}});
  if (frames_.size() > kMaxFrames) {
    frames_.erase(frames_.begin());
    if (playing_) next_ = frames_.front().first;
  }
  return true;
}

VoiceJitterBuffer::Tick VoiceJitterBuffer::Pop() {
  if (!playing_) {
    if (frames_.empty()) return {};
    // Start once the buffer is full, or once a short spurt has waited as long as one would.
    if (frames_.size() < kDepthFrames && ++waited_ < kDepthFrames) return {};
    playing_ = true;
    played_ = true;
    concealed_ = false;
    next_ = frames_.front().first;
  }
  return Take();
}

VoiceJitterBuffer::Tick VoiceJitterBuffer::Take() {
  if (frames_.empty()) {
    Stop();  // the spurt has ended
    return {};
  }
  if (frames_.front().first != next_) {
    if (!concealed_) {
      concealed_ = true;
      return Tick{Kind::Conceal, next_++, {}};
    }
    next_ = frames_.front().first;  // more than one lost: skip to what has arrived
  }
  Tick tick{Kind::Frame, next_++, std::move(frames_.front().second)};
  frames_.erase(frames_.begin());
  concealed_ = false;
  return tick;
}

void VoiceJitterBuffer::Stop() {
  playing_ = false;
  concealed_ = false;
  waited_ = 0;
}

void VoiceJitterBuffer::Reset() {
  frames_.clear();
  played_ = false;
  Stop();
}

}  // namespace daifugo
