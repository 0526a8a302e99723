// The relay's log on standard error, with a guard against floods caused by remote peers.
#pragma once

#include <chrono>
#include <string_view>

namespace daifugo::relay {

class RelayLog {
 public:
  explicit RelayLog(bool verbose) : verbose_(verbose) {}

  void Debug(std::string_view text) const;
  void Info(std::string_view text) const;
  void Warn(std::string_view text) const;
  void Error(std::string_view text) const;

  // Warnings triggered by remote input: at most a few per second, the rest counted.
  void WarnLimited(std::string_view text);

 private:
  bool verbose_;
  std::chrono::steady_clock::time_point windowStart_{};
  int inWindow_ = 0;
  int suppressed_ = 0;
};

}  // namespace daifugo::relay
