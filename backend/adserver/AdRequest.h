#pragma once
// A request body of the ad layer: one MessagePack map of the common fields ("app_code",
// "ver_lib", "os_code", "ver_app") plus the request's own. Bodies are decoded within fixed
// bounds; each field the server reads passes a small check first.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "wire/ProtocolValue.h"

namespace daifugo::adserver {

struct AdResultEntry {
  std::int64_t resultType = 0;
  std::string adCode;
};

class AdRequest {
 public:
  // The decoded request, or nothing when the body is not one bounded MessagePack map.
  static std::optional<AdRequest> Decode(const std::string& body);

  std::string Text(std::string_view key) const;
  std::int64_t Integer(std::string_view key) const;
  // The "result" entries of an upload; nothing when any entry is malformed.
  std::optional<std::vector<AdResultEntry>> Results() const;

 private:
  engine::net::wire::ProtocolValue map_;
};

// Predicates on the uploaded values.
bool IsResultType(std::int64_t type);
bool IsAdCode(const std::string& code);

}  // namespace daifugo::adserver
