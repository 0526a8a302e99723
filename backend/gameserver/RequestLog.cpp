/*
 * Builds one log line from an action name and a fixed list of body fields, then prints it. Line
 * does the formatting and has no side effects; Write adds the line end and prints under a lock.
 * Fields that are absent or of another kind are left out of the line.
 */
#include "RequestLog.h"

#include <iostream>
#include <mutex>

namespace daifugo::gameserver {
namespace {

// The fields a line may show: what was asked, none of them a secret.
constexpr std::string_view kShown[] = {"ranking_id", "player_type",    "record_num",  "ranking_ids",
                                       "score",      "rule",           "game_mode",   "game_id",
                                       "round_cnt",  "target_user_id", "target_type", "reason"};
constexpr std::size_t kMostChars = 120;

std::string Printable(std::string_view text) {
  std::string out;
  for (const char c : text.substr(0, kMostChars)) {
    const bool plain = c > 0x20 && c < 0x7f && c != ',' && c != '[' && c != ']';
    out += plain ? c : '?';
  }
  return out;
}

}  // namespace

std::string RequestLog::Line(std::string_view action, const RequestBody& body) {
  std::string line = "request ";
  line.append(Printable(action));
  for (const std::string_view key : kShown) {
    std::string value;
    // The integer reading is tried first, so the text "007" is logged as 7. Text that is no
    // integer falls through to the next branch.
    if (const std::optional<long long> n = body.Integer(key)) {
      value = std::to_string(*n);
    } else if (const std::optional<std::string> text = body.Text(key)) {
      value = Printable(*text);
    } else if (const std::optional<std::vector<std::string>> items = body.TextArray(key)) {
      value.push_back('[');
      for (std::size_t i = 0; i < items->size(); ++i) {
        if (i > 0) value.push_back(',');
        value.append(Printable((*items)[i]));
      }
      value.push_back(']');
    } else {
      continue;
    }
    line.push_back(' ');
    line.append(key).push_back('=');
    line.append(value);
  }
  // This is the body's own "action" field, not the action parameter; only its size is shown.
  if (const std::optional<std::string> log = body.Text("action")) {
    line.append(" action_bytes=").append(std::to_string(log->size()));
  }
  return line;
}

void RequestLog::Write(std::string_view action, const RequestBody& body) {
  static std::mutex mutex;
  std::string line = Line(action, body);
  line.push_back('\n');
  // The line is built before the lock is taken, so workers wait for each other only while
  // printing.
  const std::lock_guard lock(mutex);
  std::cout << line << std::flush;
}

}  // namespace daifugo::gameserver
