#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// The current call stack as text, one frame a line, innermost first, skipping `skip` frames
// above the caller. Names are as good as the binary's symbols allow.
std::string CaptureStackText(int skip = 0);

// An error that remembers the stack where it was made, so the log can show it when caught.
class TracedError : public std::runtime_error {
 public:
  explicit TracedError(const std::string& message)
      : std::runtime_error(message), stack_(CaptureStackText(1)) {}
  const std::string& stackText() const { return stack_; }

 private:
  std::string stack_;
};

}  // namespace engine
