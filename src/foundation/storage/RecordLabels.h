// The labels of every record file in the data folder, each with its one owner, so that no
// two owners share a file by accident. Binary records go through SaveManager under these
// labels; the XML records are named after their types; three files (the bug report, the ad
// results and the user's icon) are written by their owners directly.
#pragma once

#include <span>
#include <string_view>

namespace daifugo {

class RecordLabels {
 public:
  enum class Kind { Binary, Xml, Other };

  struct Entry {
    std::string_view label;
    Kind kind;
    std::string_view owner;
  };

  RecordLabels() = delete;

  static constexpr std::string_view kRuleSets = "u2vUj43cFGJ1";
  static constexpr std::string_view kFriendSelection = "2AE5tK1";
  static constexpr std::string_view kHistory = "r5ONCsFDNUx10";
  static constexpr std::string_view kFriends = "A5b0CI9OqZ5";
  static constexpr std::string_view kBlockList = "1qC11nx6p82";
  static constexpr std::string_view kFriendNotifications = "F0rAcHqUBye3";
  static constexpr std::string_view kChatPhrases = "lGr3NPyo81o5";
  static constexpr std::string_view kConfig = "Config";
  static constexpr std::string_view kLife = "Life";
  static constexpr std::string_view kBugReport = "bugReport";
  static constexpr std::string_view kAdResults = "Zc604vCYd5";
  static constexpr std::string_view kUserIcon = "userIcon";
  static constexpr std::string_view kPendingUploads = "pendingUploads";

  static std::span<const Entry> All();
};

}  // namespace daifugo
