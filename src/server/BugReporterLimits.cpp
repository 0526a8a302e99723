/*
 * Cuts, trims and measures the report text with functions that keep no state: long parts are
 * shortened, old entries leave from the front, and the part an upload carried is found again in a
 * report that may have changed since.
 */
#include "server/BugReporterLimits.h"

#include <array>

namespace daifugo {
namespace {

constexpr std::array<std::string_view, 5> kEntryStarts = {
    "Error:", "Exception:", "Log:", "Warning:", "Assert:"};

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

bool BugReporterLimits::StartsEntry(std::string_view text) {
  for (std::string_view start : kEntryStarts) {
    if (text.starts_with(start)) return true;
  }
  return false;
}

std::string BugReporterLimits::CutPart(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  // The mark counts towards the limit: with 2048 bytes and its 8 bytes, at most 2040 bytes of text
  // stay, fewer when the cut would fall inside a UTF-8 sequence.
  std::size_t keep = maxBytes > kCutMark.size() ? maxBytes - kCutMark.size() : 0;
  while (keep > 0 && IsContinuationByte(text[keep])) --keep;
  std::string cut(text.substr(0, keep));
  cut += kCutMark;
  return cut;
}

void BugReporterLimits::KeepNewest(std::string& report, std::size_t maxBytes) {
  if (report.size() <= maxBytes) return;
  // The first entry that starts at or after the cut keeps the report within the limit.
  std::size_t at = report.size() - maxBytes;
  for (;;) {
    if (at > 0) {
      // Searching from at - 1 lets a cut that already falls on a line start count: with at = 4 and
      // a newline at 3, at stays 4.
      at = report.find('\n', at - 1);
      if (at == std::string::npos) break;
      ++at;
    }
    if (at >= report.size()) break;
    if (StartsEntry(std::string_view(report).substr(at))) {
      report.erase(0, at);
      return;
    }
    ++at;
  }
  report.clear();
}

// Tries the whole of sent first, then drops one leading line at a time, so the first match is the
// longest. With sent "Log:a\nLog:b\n" and report "Log:b\nLog:c\n" the second try matches and 6 is
// returned.
std::size_t BugReporterLimits::SentPrefix(std::string_view report, std::string_view sent) {
  for (std::size_t from = 0; from < sent.size();) {
    const std::string_view tail = sent.substr(from);
    if (report.starts_with(tail)) return tail.size();
    const std::size_t line = sent.find('\n', from);
    if (line == std::string_view::npos) break;
    from = line + 1;
  }
  return 0;
}

}  // namespace daifugo
