#pragma once
// New random GUIDs in their usual 36-character text form (8-4-4-4-12 hexadecimal digits).

#include <string>

namespace daifugo {

class Guid {
 public:
  Guid() = delete;
  static std::string NewText();
};

}  // namespace daifugo
