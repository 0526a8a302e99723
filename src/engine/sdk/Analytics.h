// Desktop stand-in of the analytics service: each custom event becomes one JSON line
// {"event": NAME, "params": {KEY: VALUE, ...}} appended to "analytics.jsonl" in the data
// folder, so tests and people can read what the app reported.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::sdk {

class Analytics {
 public:
  using Params = std::vector<std::pair<std::string, std::string>>;

  static constexpr std::string_view kFileName = "analytics.jsonl";

  static void LogEvent(std::string_view name, const Params& params = {});
  // The JSON line of an event, without the line break.
  static std::string Line(std::string_view name, const Params& params);
};

}  // namespace engine::sdk
