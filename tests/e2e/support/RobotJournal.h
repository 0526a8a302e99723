#pragma once
// The journal a robot run writes (--robot-log), read back: one event per JSON line, its kind
// from the "event" member.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/FlatJson.h"

namespace e2e {

struct JournalEvent {
  std::string kind;
  daifugo::FlatJson::Members members;
  std::string operator[](std::string_view key) const {
    for (const auto& [k, v] : members) {
      if (k == key) return v;
    }
    return "";
  }
};

inline std::vector<JournalEvent> ReadJournal(const std::filesystem::path& file) {
  std::vector<JournalEvent> events;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const std::optional<daifugo::FlatJson::Members> members = daifugo::FlatJson::Read(line);
    EXPECT_TRUE(members.has_value()) << line;
    if (!members || members->empty() || members->front().first != "event") continue;
    events.push_back({members->front().second, *members});
  }
  return events;
}

// The value of `key` in every event of that kind, in order.
inline std::vector<std::string> Values(const std::vector<JournalEvent>& events,
                                       std::string_view kind, std::string_view key) {
  std::vector<std::string> values;
  for (const JournalEvent& e : events) {
    if (e.kind == kind) values.push_back(e[key]);
  }
  return values;
}

// The events of that kind.
inline std::vector<JournalEvent> OfKind(const std::vector<JournalEvent>& events,
                                        std::string_view kind) {
  std::vector<JournalEvent> found;
  for (const JournalEvent& e : events) {
    if (e.kind == kind) found.push_back(e);
  }
  return found;
}

}  // namespace e2e
