/*
 * Builds each event's JSON by hand and appends it to the log, opening and closing the file for
 * every event, so no state is kept between calls.
 */
#include "engine/sdk/Analytics.h"

#include <cstdio>
#include <fstream>

#include "engine/DataFolder.h"
#include "engine/Log.h"

namespace engine::sdk {
namespace {

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace

std::string Analytics::Line(std::string_view name, const Params& params) {
  std::string line = "{\"event\":" + Quoted(name) + ",\"params\":{";
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (i > 0) line += ',';
    line += Quoted(params[i].first) + ":" + Quoted(params[i].second);
  }
  return line + "}}";
}

void Analytics::LogEvent(std::string_view name, const Params& params) {
  std::ofstream out(DataFolder::PathOf(kFileName), std::ios::app | std::ios::binary);
  out << Line(name, params) << '\n';
  // A failed open leaves the stream bad: the event is lost with a warning, and the caller isn't
  // told.
  if (!out) LogWarning("analytics: cannot append to " + std::string(kFileName));
}

}  // namespace engine::sdk
