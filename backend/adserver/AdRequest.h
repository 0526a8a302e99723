#pragma once
// A request body of the ad layer: one MessagePack map of the common fields ("app_code",
// "ver_lib", "os_code", "ver_app") plus the request's own. Bodies are decoded within fixed
// bounds; each field the server reads passes a small check first.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wire/ProtocolValue.h"

namespace daifugo::adserver {

struct AdResultEntry {
  std::int64_t resultType = 0;
  std::string adCode;
};

// The "batch_id" of an upload: the sending install's random id and the serial number of the
// batch's first result; the others follow on. A resend of results already stored carries the
// same numbers, so each result is stored once.
struct AdBatchId {
  std::string source;
  std::int64_t firstSerial = 0;
};

class AdRequest {
 public:
  // The decoded request, or nothing when the body is not one bounded MessagePack map.
  static std::optional<AdRequest> Decode(const std::string& body);

  std::string Text(std::string_view key) const;
  std::int64_t Integer(std::string_view key) const;
  // The "result" entries of an upload; nothing when any entry is malformed.
  std::optional<std::vector<AdResultEntry>> Results() const;
  // A text field of at most maxBytes, or nothing when it is absent, not text or longer.
  std::optional<std::string> CheckedText(std::string_view key, std::size_t maxBytes) const;
  // An integer field, or nothing when it is absent or not an integer.
  std::optional<std::int64_t> CheckedInteger(std::string_view key) const;
  // Whether the upload carries a "batch_id".
  bool HasBatchId() const;
  // The well-formed "batch_id", or nothing.
  std::optional<AdBatchId> BatchId() const;

 private:
  engine::net::wire::ProtocolValue map_;
};

// Predicates on the uploaded values.
bool IsResultType(std::int64_t type);
bool IsAdCode(const std::string& code);
// 0 other, 1 Android, 2 iOS.
bool IsOsCode(std::int64_t code);
// Up to 64 letters, digits, '_', '-' or '.' (empty for an app that has not set its code).
bool IsAppCode(const std::string& code);
// 32 lower-case hexadecimal digits.
bool IsBatchSource(const std::string& source);

}  // namespace daifugo::adserver
