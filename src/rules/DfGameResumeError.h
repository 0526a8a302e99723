// The failure of DfGame::initOnResume: the message is "resumeDataStr=" followed by the Base64
// of the replayed bytes (an int32 byte count, then the bytes), so a bug report carries the
// whole log; the error that stopped the replay is attached as the cause.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace daifugo {

class DfGameResumeError : public std::runtime_error {
 public:
  DfGameResumeError(const std::string& message, std::exception_ptr cause)
      : std::runtime_error(message), cause_(std::move(cause)) {}

  const std::exception_ptr& cause() const { return cause_; }
  // The cause's message, or "" when it is not a standard exception.
  std::string causeMessage() const {
    try {
      if (cause_) std::rethrow_exception(cause_);
    } catch (const std::exception& e) {
      return e.what();
    } catch (...) {
    }
    return "";
  }

 private:
  std::exception_ptr cause_;
};

}  // namespace daifugo
