#pragma once
// The queue of ad results waiting for upload, as kept in the file "Zc604vCYd5": banner,
// movie and interstitial records of two bytes each (result kind, network id), the send mode
// and the analytics flag, little-endian counts. Each kind keeps at most kMaxPerKind records,
// dropping its oldest.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ads/AdNetworkIds.h"

namespace kestrel::ad {

struct AdResultRecord {
  std::uint8_t resultType = 0;
  std::uint8_t networkId = 0;
  bool operator==(const AdResultRecord&) const = default;
};

class AdResultQueue {
 public:
  static constexpr std::size_t kMaxPerKind = 1000;

  std::vector<AdResultRecord> results;              // banners, oldest first
  std::vector<AdResultRecord> resultsMovie;         // movies
  std::vector<AdResultRecord> resultsInterstitial;  // interstitials
  ResultSendMode resultSendMode = ResultSendMode::EveryTime;
  bool enableAnalytics = false;

  // Appends to a list, dropping its oldest record beyond the cap; true when one was dropped.
  static bool Append(std::vector<AdResultRecord>& list, AdResultRecord record);

  std::vector<std::byte> Write() const;
  // The queue read from the file's bytes, or nothing for a short or damaged file.
  static std::optional<AdResultQueue> Read(std::span<const std::byte> bytes);

  bool operator==(const AdResultQueue&) const = default;
};

}  // namespace kestrel::ad
