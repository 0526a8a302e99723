// Scripted outcomes of the stand-in ad SDKs, per network: whether a load succeeds, how long
// it takes, how a full-screen ad ends, and whether callbacks come from a worker thread. Read
// from a small text file (--ad-sdk-config), one network a line:
//   banner.4 load=fail latency=2
//   movie.5 show=skip duration=3
//   interstitial.2 load=ok thread=worker
// Keys are "banner.N", "interstitial.N" or "movie.N" with the layer's network ids. Unknown
// words make the line an error; a network without a line loads at once and is closed by hand.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine::sdk {

struct AdOutcome {
  // How a full-screen ad ends: by the user's "Close" (Manual), completing by itself after
  // its duration, skipped half-way, closed early after a tenth of it, or failing at once.
  enum class Show { Manual, Complete, Skip, Closed, Fail };

  bool loadOk = true;
  double latency = 0.0;  // game seconds from a load request to its result
  Show show = Show::Manual;
  double duration = 5.0;  // game seconds a movie runs before its reward is earned
  bool workerThread = false;

  bool operator==(const AdOutcome&) const = default;
};

class AdSdkConfig {
 public:
  // The outcomes of a network key; the defaults for a key without a line.
  AdOutcome Outcome(std::string_view key) const;
  void Set(std::string key, AdOutcome outcome);

  // The config read from its text, or nothing with *error naming the bad line.
  static std::optional<AdSdkConfig> Parse(std::string_view text, std::string* error);

 private:
  std::map<std::string, AdOutcome, std::less<>> outcomes_;
};

}  // namespace engine::sdk
