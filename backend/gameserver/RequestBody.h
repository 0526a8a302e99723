#pragma once
// A decoded request body with its checked "user" block. Every field is read through small
// predicates; a missing or mistyped field is a refusal, never a crash.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wire/ProtocolValue.h"

namespace daifugo::gameserver {

using engine::net::wire::ProtocolValue;

class RequestBody {
 public:
  // The body, or nothing with *reason set when it is not a MessagePack map with a valid
  // "user" block.
  static std::optional<RequestBody> Parse(std::string_view bytes, std::size_t maxBytes,
                                          std::string* reason);

  const std::string& termId() const { return termId_; }
  int userOs() const { return userOs_; }
  const std::string& versionApp() const { return versionApp_; }
  // The client's network address; empty for a body handled in-process.
  const std::string& caller() const { return caller_; }
  void SetCaller(std::string_view caller) { caller_ = caller; }

  // A top-level text field (raw bytes), or nothing.
  std::optional<std::string> Text(std::string_view key) const;
  // A text field inside a top-level map, or nothing.
  std::optional<std::string> Text(std::string_view block, std::string_view key) const;
  // A top-level integer given as an integer or decimal text, or nothing.
  std::optional<long long> Integer(std::string_view key) const;
  // A top-level array whose items are all texts, or nothing.
  std::optional<std::vector<std::string>> TextArray(std::string_view key) const;
  // A top-level array whose items are all integers (or decimal texts), or nothing.
  std::optional<std::vector<long long>> IntegerArray(std::string_view key) const;

 private:
  ProtocolValue root_;
  std::string termId_;
  int userOs_ = 1;
  std::string versionApp_;
  std::string caller_;
};

// Texts from outside, before they reach state.
bool IsWellFormedTermId(std::string_view termId);
bool IsDecimal(std::string_view text, std::size_t maxDigits);
bool IsAcceptableNickname(std::string_view name);
// A device's push token: 1 to 128 letters, digits, '-', '_' or ':'.
bool IsWellFormedPushToken(std::string_view token);

}  // namespace daifugo::gameserver
