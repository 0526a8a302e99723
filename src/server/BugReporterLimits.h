#pragma once
// The bounds of the bug report's text: one entry is cut to a size that still says what
// happened, and the report keeps only its newest entries within what the game server takes
// in one upload, so one huge error can neither stop later ones from being recorded nor make
// the upload too large for the server.

#include <cstddef>
#include <string>
#include <string_view>

namespace daifugo {

class BugReporterLimits {
 public:
  BugReporterLimits() = delete;

  // Bytes of a message or a stack text kept in one entry.
  static constexpr std::size_t kMaxPartBytes = 2 * 1024;
  // Bytes of the whole report: well below the server's 64 KiB for "stack_trace".
  static constexpr std::size_t kMaxReportBytes = 32 * 1024;
  // What ends a part that was cut.
  static constexpr std::string_view kCutMark = "...(cut)";

  // The text, or its first bytes (never splitting a UTF-8 sequence) and the cut mark.
  static std::string CutPart(std::string_view text, std::size_t maxBytes = kMaxPartBytes);
  // Drops the oldest entries until the report fits in maxBytes. Entries are cut at the start
  // of a line that begins with a log type's name; a report with no such line left is emptied.
  static void KeepNewest(std::string& report, std::size_t maxBytes = kMaxReportBytes);
  // How many leading bytes of the report an upload of `sent` carried: the longest end of
  // `sent`, starting at a line, that the report begins with (the report may have dropped
  // the oldest entries of `sent` since, and added new ones after it).
  static std::size_t SentPrefix(std::string_view report, std::string_view sent);
  // The text begins an entry: "Error:", "Exception:", "Log:", "Warning:" or "Assert:".
  static bool StartsEntry(std::string_view text);
};

}  // namespace daifugo
