// Collects the engine log's lines of one test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace daifugo::testing {

class LogCapture {
 public:
  struct Line {
    engine::LogType type;
    std::string message;
  };

  LogCapture();
  ~LogCapture();
  // Not copyable: the log's handler points at this one object, and a copy would remove the same
  // subscription a second time.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }
  int Count(engine::LogType type) const;

 private:
  std::vector<Line> lines_;
  // Handle from the log's Add, needed to remove the handler again.
  std::uint64_t subscription_ = 0;
};

}  // namespace daifugo::testing
