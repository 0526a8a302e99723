/*
 * Turns a journal file into events, in file order, and picks single values out of them. A file
 * that cannot be opened gives an empty list, not a test failure.
 */
#include "support/RobotJournal.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace e2e {

std::string JournalEvent::operator[](std::string_view key) const {
  for (const auto& [k, v] : members) {
    if (k == key) return v;
  }
  return "";
}

std::vector<JournalEvent> ReadJournal(const std::filesystem::path& file) {
  std::vector<JournalEvent> events;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const std::optional<daifugo::FlatJson::Members> members = daifugo::FlatJson::Read(line);
    EXPECT_TRUE(members.has_value()) << line;
    // An unreadable line has already failed the test above, but reading goes on; a readable one
    // counts only if "event" is its first member.
    if (!members || members->empty() || members->front().first != "event") continue;
    events.push_back({members->front().second, *members});
  }
  return events;
}

std::vector<std::string> JournalValues(const std::vector<JournalEvent>& events,
                                       std::string_view kind, std::string_view key) {
  std::vector<std::string> values;
  for (const JournalEvent& e : events) {
    if (e.kind == kind) values.push_back(e[key]);
  }
  return values;
}

}  // namespace e2e
