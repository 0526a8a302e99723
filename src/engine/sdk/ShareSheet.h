// Desktop stand-in of the operating system's share sheet: a shared text is kept (the texts of
// this run, oldest first), written to the log and, when the app has a window, put on the
// clipboard so that the user can paste it into a message.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::sdk {

class ShareSheet {
 public:
  ShareSheet() = delete;

  // Hands the text to the share sheet.
  static void Share(std::string_view text);
  // The texts shared in this run, oldest first.
  static const std::vector<std::string>& shared();
  // Forgets the texts shared so far.
  static void Reset();
};

}  // namespace engine::sdk
