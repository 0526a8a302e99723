/*
 * Turns the result queue into a compact byte sequence and back, and caps each list at kMaxPerKind
 * by discarding the oldest records. Write and Read must keep the same order: banner list, movie
 * list, send mode, analytics flag, interstitial list. A list is a four-byte count followed by two
 * bytes for each record, so an empty queue takes 14 bytes.
 */
#include "ads/AdResultQueue.h"

namespace kestrel::ad {
namespace {

// Lowest byte first: 300 becomes 2C 01 00 00.
void PutInt32(std::vector<std::byte>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(std::byte((value >> shift) & 0xFF));
}

void PutRecords(std::vector<std::byte>& out, const std::vector<AdResultRecord>& records) {
  PutInt32(out, static_cast<std::uint32_t>(records.size()));
  for (const AdResultRecord& record : records) {
    out.push_back(std::byte(record.resultType));
    out.push_back(std::byte(record.networkId));
  }
}

class Reader {
 public:
  explicit Reader(std::span<const std::byte> bytes) : bytes_(bytes) {}

  bool Byte(std::uint8_t& value) {
    if (offset_ >= bytes_.size()) return false;
    value = std::to_integer<std::uint8_t>(bytes_[offset_++]);
    return true;
  }

  // offset_ never passes the size, so the subtraction in the count test cannot wrap. With 5 bytes
  // left a count of 2 passes and 3 is refused.
  bool Records(std::vector<AdResultRecord>& records) {
    std::uint32_t count = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      std::uint8_t b = 0;
      if (!Byte(b)) return false;
      count |= std::uint32_t(b) << shift;
    }
    // A count the rest of the file cannot hold is damage, not a reason to allocate.
    if (count > (bytes_.size() - offset_) / 2) return false;
    records.resize(count);
    for (AdResultRecord& record : records) {
      if (!Byte(record.resultType) || !Byte(record.networkId)) return false;
    }
    return true;
  }

 private:
  std::span<const std::byte> bytes_;
  std::size_t offset_ = 0;
};

void KeepNewest(std::vector<AdResultRecord>& list) {
  if (list.size() > AdResultQueue::kMaxPerKind) {
    list.erase(list.begin(), list.end() - AdResultQueue::kMaxPerKind);
  }
}

}  // namespace

// A list within the limit loses at most one record per call, so the caller can count each true as
// one drop.
bool AdResultQueue::Append(std::vector<AdResultRecord>& list, AdResultRecord record) {
  list.push_back(record);
  const bool dropped = list.size() > kMaxPerKind;
  KeepNewest(list);
  return dropped;
}

std::vector<std::byte> AdResultQueue::Write() const {
  std::vector<std::byte> out;
  PutRecords(out, results);
  PutRecords(out, resultsMovie);
  out.push_back(std::byte(static_cast<std::uint8_t>(resultSendMode)));
  out.push_back(std::byte(enableAnalytics ? 1 : 0));
  PutRecords(out, resultsInterstitial);
  return out;
}

std::optional<AdResultQueue> AdResultQueue::Read(std::span<const std::byte> bytes) {
  AdResultQueue queue;
  Reader reader(bytes);
  std::uint8_t mode = 0;
  std::uint8_t analytics = 0;
  if (!reader.Records(queue.results) || !reader.Records(queue.resultsMovie) || !reader.Byte(mode) ||
      !reader.Byte(analytics) || !reader.Records(queue.resultsInterstitial)) {
    return std::nullopt;
  }
  // Checked before the cast, so that no value above Stop gets into the enum.
  if (mode > static_cast<std::uint8_t>(ResultSendMode::Stop)) return std::nullopt;
  queue.resultSendMode = static_cast<ResultSendMode>(mode);
  queue.enableAnalytics = analytics == 1;
  // A file may hold longer lists than the limit, as Reader checks a count only against the bytes
  // left.
  KeepNewest(queue.results);
  KeepNewest(queue.resultsMovie);
  KeepNewest(queue.resultsInterstitial);
  return queue;
}

}  // namespace kestrel::ad
