#pragma once
// How an Absent class says that something was handed to a part of the system that is not
// installed: a log line, never a silent drop.

#include <string_view>

namespace daifugo::services {

class AbsentReader {
 public:
  AbsentReader() = delete;
  // A block of a game-server answer that has no reader yet.
  static void Report(std::string_view what);
  // A duty that has no installed owner yet.
  static void ReportHook(std::string_view what);
};

}  // namespace daifugo::services
