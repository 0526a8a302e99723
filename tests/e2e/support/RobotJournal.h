#pragma once
// A client's journal (--robot-log) read back: one event a JSON line, its members by name.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/FlatJson.h"

namespace e2e {

struct JournalEvent {
  std::string kind;
  daifugo::FlatJson::Members members;
  // The member's value; empty when the event has none.
  std::string operator[](std::string_view key) const;
};

// The events of the file in order; a line that is not a journal event fails the test.
std::vector<JournalEvent> ReadJournal(const std::filesystem::path& file);
// The key's value of every event of that kind, in order.
std::vector<std::string> JournalValues(const std::vector<JournalEvent>& events,
                                       std::string_view kind, std::string_view key);

}  // namespace e2e
