/*
 * Turns the bytes of a request into a RequestBody that handlers can query by key. Parse decodes
 * the bytes, refuses anything without a usable "user" map, and keeps both the checked user fields
 * and the whole decoded tree. The later getters look fields up in that tree and copy them out,
 * giving nothing when a field is absent or of the wrong kind. The free predicates at namespace
 * level judge single texts and are separate from Parse.
 */
#include "RequestBody.h"

#include <cctype>
#include <charconv>

#include "RequestDecoder.h"

namespace daifugo::gameserver {
namespace {

using engine::net::wire::DecodeLimits;

// RequestDecoder delivers scalars as text, so an integer in the body normally arrives here as
// decimal digits: 7 as "7", true as "1". A float such as 1.5 arrives as "1.500000" and is refused
// for its dot.
std::optional<long long> ToInteger(const ProtocolValue& value) {
  if (const auto* n = value.integer()) return *n;
  const std::string* text = value.raw();
  // Eighteen digits always fit a long long, so the from_chars result below needs no overflow
  // check. Raising the limit would need one.
  if (text == nullptr || !IsDecimal(*text, 18)) return std::nullopt;
  long long n = 0;
  std::from_chars(text->data(), text->data() + text->size(), n);
  return n;
}

// Number of code points of valid UTF-8, or nothing for broken UTF-8 or control characters.
std::optional<std::size_t> CountUtf8(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the sequence length: 0xe3 >> 4 is 14, so three bytes. A stray
    // continuation byte such as 0x80 matches no case and gets 0, which is refused next; without
    // that the loop would not advance.
    std::size_t length = c < 0x80         ? 1
                         : (c >> 5) == 6  ? 2
                         : (c >> 4) == 14 ? 3
                         : (c >> 3) == 30 ? 4
                                          : 0;
    if (length == 0 || i + length > text.size()) return std::nullopt;
    if (c < 0x20 || c == 0x7f) return std::nullopt;
    // Each following byte must have 10 as its top two bits. The length check above keeps these
    // reads inside the text.
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return std::nullopt;
    }
    i += length;
  }
  return count;
}

}  // namespace

// Stricter than Parse, which only bounds the length of term_id and accepts any bytes in it.
bool IsWellFormedTermId(std::string_view termId) {
  if (termId.size() < 8 || termId.size() > 64) return false;
  bool allZero = true;
  for (char c : termId) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                    c == '-' || c == '_';
    if (!ok) return false;
    if (c != '0') allZero = false;
  }
  return !allZero;  // all zeros is the devices' "no id" marker
}

// The minus sign does not count towards maxDigits, and a lone "-" or an empty text is refused.
// Leading zeros pass, a plus sign does not.
bool IsDecimal(std::string_view text, std::size_t maxDigits) {
  std::size_t start = (!text.empty() && text[0] == '-') ? 1 : 0;
  if (text.size() == start || text.size() - start > maxDigits) return false;
  for (std::size_t i = start; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// The limit counts code points, not bytes: a name of three 3-byte characters is 9 bytes long but
// counts as 3. Broken UTF-8 and control characters give no length and so fail too.
bool IsAcceptableNickname(std::string_view name) {
  const std::optional<std::size_t> length = CountUtf8(name);
  return length && *length >= 1 && *length <= 12;
}

std::optional<RequestBody> RequestBody::Parse(std::string_view bytes, std::size_t maxBytes,
                                              std::string* reason) {
  DecodeLimits limits;
  limits.maxBytes = maxBytes;
  std::optional<ProtocolValue> root = RequestDecoder::Decode(bytes, limits);
  if (!root) {
    *reason = "not a MessagePack body within the limits";
    return std::nullopt;
  }
  if (!root->IsMap()) {
    *reason = "body is not a map";
    return std::nullopt;
  }
  const ProtocolValue* user = root->Find("user");
  if (user == nullptr || !user->IsMap()) {
    *reason = "no user block";
    return std::nullopt;
  }
  const ProtocolValue* termId = user->Find("term_id");
  const ProtocolValue* verApp = user->Find("ver_app");
  const ProtocolValue* userOs = user->Find("user_os");
  if (termId == nullptr || !termId->IsRaw() || termId->raw()->size() > 128) {
    *reason = "bad term_id";
    return std::nullopt;
  }
  if (verApp == nullptr || !verApp->IsRaw() || verApp->raw()->size() > 32) {
    *reason = "bad ver_app";
    return std::nullopt;
  }
  const std::optional<long long> os = userOs != nullptr ? ToInteger(*userOs) : std::nullopt;
  // Only 1 and 2 pass, so the narrowing to int below loses nothing.
  if (!os || (*os != 1 && *os != 2)) {
    *reason = "bad user_os";
    return std::nullopt;
  }
  RequestBody body;
  // termId and verApp point into *root, so they are copied out before the tree is moved into the
  // body.
  body.termId_ = *termId->raw();
  body.versionApp_ = *verApp->raw();
  body.userOs_ = static_cast<int>(*os);
  body.root_ = std::move(*root);
  return body;
}

std::optional<std::string> RequestBody::Text(std::string_view key) const {
  const ProtocolValue* value = root_.Find(key);
  if (value == nullptr || !value->IsRaw()) return std::nullopt;
  return *value->raw();
}

std::optional<std::string> RequestBody::Text(std::string_view block, std::string_view key) const {
  const ProtocolValue* map = root_.Find(block);
  const ProtocolValue* value = map != nullptr ? map->Find(key) : nullptr;
  if (value == nullptr || !value->IsRaw()) return std::nullopt;
  return *value->raw();
}

std::optional<long long> RequestBody::Integer(std::string_view key) const {
  const ProtocolValue* value = root_.Find(key);
  return value != nullptr ? ToInteger(*value) : std::nullopt;
}

// One item that is no text refuses the whole array instead of being skipped. An empty array gives
// an empty vector, which callers can tell from a missing field.
std::optional<std::vector<std::string>> RequestBody::TextArray(std::string_view key) const {
  const ProtocolValue* value = root_.Find(key);
  if (value == nullptr || !value->IsArray()) return std::nullopt;
  std::vector<std::string> items;
  for (const ProtocolValue& item : *value->array()) {
    if (!item.IsRaw()) return std::nullopt;
    items.push_back(*item.raw());
  }
  return items;
}

std::optional<std::vector<long long>> RequestBody::IntegerArray(std::string_view key) const {
  const ProtocolValue* value = root_.Find(key);
  if (value == nullptr || !value->IsArray()) return std::nullopt;
  std::vector<long long> items;
  for (const ProtocolValue& item : *value->array()) {
    const std::optional<long long> n = ToInteger(item);
    if (!n) return std::nullopt;
    items.push_back(*n);
  }
  return items;
}

bool IsWellFormedPushToken(std::string_view token) {
  if (token.empty() || token.size() > 128) return false;
  for (const char c : token) {
    // The cast matters: std::isalnum is undefined for negative values, which a plain char above
    // 0x7f can have.
    const auto u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '-' && c != '_' && c != ':') return false;
  }
  return true;
}

}  // namespace daifugo::gameserver
