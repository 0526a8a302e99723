// A flat JSON object of text members, written with standard escaping (nothing is dropped)
// and read back strictly: anything but one object of string members is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace daifugo {

class FlatJson {
 public:
  using Members = std::vector<std::pair<std::string, std::string>>;

  FlatJson() = delete;

  static std::string Write(const Members& members);
  // The members in document order; nullopt for text that is not such an object (a
  // duplicate key, a non-string value, broken escapes, trailing text).
  static std::optional<Members> Read(std::string_view text);
};

}  // namespace daifugo
