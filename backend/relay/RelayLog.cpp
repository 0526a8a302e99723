/*
 * Prefixes messages with their level and writes them to standard error, rationing repeated
 * warnings by counting them per window.
 */
#include "RelayLog.h"

#include <cstdio>
#include <string>

namespace daifugo::relay {
namespace {

constexpr int kWarningsPerWindow = 5;
constexpr auto kWindow = std::chrono::seconds(1);

void Write(const char* level, std::string_view text) {
  // The view need not be null-terminated, so the precision bounds the read.
  std::fprintf(stderr, "daifugo-relay %s: %.*s\n", level, static_cast<int>(text.size()),
               text.data());
}

}  // namespace

void RelayLog::Debug(std::string_view text) const {
  if (verbose_) Write("debug", text);
}
void RelayLog::Info(std::string_view text) const {
  Write("info", text);
}
void RelayLog::Warn(std::string_view text) const {
  Write("warning", text);
}
void RelayLog::Error(std::string_view text) const {
  Write("error", text);
}

// Changes the counters without a lock, so callers on several threads must serialise their calls.
void RelayLog::WarnLimited(std::string_view text) {
  const auto now = std::chrono::steady_clock::now();
  if (now - windowStart_ >= kWindow) {
    // Only a later call reports the count: of 8 calls in one window 5 are written, and the next
    // call after it logs 3 suppressed before its own text.
    if (suppressed_ > 0) {
      Warn(std::to_string(suppressed_) + " similar warnings suppressed");
    }
    windowStart_ = now;
    inWindow_ = 0;
    suppressed_ = 0;
  }
  if (inWindow_ < kWarningsPerWindow) {
    ++inWindow_;
    Warn(text);
  } else {
    ++suppressed_;
  }
}

}  // namespace daifugo::relay
