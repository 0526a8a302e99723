#pragma once
// The three result uploads of the ad server ("exec_ad_result", "exec_ad_result_movie",
// "exec_ad_result_interstitial"): a batch is checked whole and stored whole, or refused with
// an HTTP error and an "error" map, so that the client keeps its queue and sends it again. A
// value that does not fit is refused, never altered. Each client address may send only so
// many results a second. Thread-safe.

#include <optional>
#include <string>

#include "../gameserver/RateLimiter.h"
#include "AdResultStore.h"

namespace daifugo::adserver {

class AdResultUpload {
 public:
  // A full queue of each kind at once, then a steady trickle.
  static constexpr double kResultsPerSecond = 50;
  static constexpr double kResultBurst = 3000;

  struct Refusal {
    int httpStatus = 400;
    std::string body;  // MessagePack {"error": {"status", "text"}}
  };

  explicit AdResultUpload(AdResultStore& store);

  // The result kind of an upload action ("banner", "movie", "interstitial"), or "".
  static std::string KindOf(const std::string& action);
  // Stores the upload of `kind` sent from `address`; the refusal when it was not stored.
  std::optional<Refusal> Store(const std::string& kind, const std::string& body,
                               const std::string& address);

 private:
  static Refusal Refuse(int httpStatus, const std::string& text);
  // The checked batch, or nothing when any value is odd.
  static std::optional<AdResultBatch> Checked(const std::string& kind, const std::string& body);

  AdResultStore& store_;
  gameserver::RateLimiter perAddress_;
};

}  // namespace daifugo::adserver
