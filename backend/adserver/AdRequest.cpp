/*
 * Decodes an uploaded body into one map and hands out its fields through typed readers. Decode is
 * the way in and refuses anything but a map, so the readers can look keys up directly. Text and
 * Integer fall back to an empty or zero value, while CheckedText, CheckedInteger, BatchId and
 * Results return nothing, so a caller can refuse the request. Numbers in the fields pass through
 * IntegerOf, and the predicates hold the accepted shape of each value.
 */
#include "AdRequest.h"

#include "wire/ProtocolCodec.h"

namespace daifugo::adserver {

using engine::net::wire::DecodeLimits;
using engine::net::wire::ProtocolCodec;
using engine::net::wire::ProtocolValue;

namespace {

constexpr std::size_t kMaxResults = 1000;

// Accepts a real integer or its decimal text, with an optional leading minus. Text is capped at 18
// characters including the sign, so the largest result is 999999999999999999 and the sum below
// cannot overflow 64 bits.
std::optional<std::int64_t> IntegerOf(const ProtocolValue* value) {
  if (value == nullptr) return std::nullopt;
  if (const std::int64_t* number = value->integer()) return *number;
  if (const std::string* text = value->raw()) {
    // The decoder turns integers into their decimal text.
    if (text->empty() || text->size() > 18) return std::nullopt;
    std::int64_t number = 0;
    std::size_t i = (*text)[0] == '-' ? 1 : 0;
    // A lone "-" has no digits and is refused rather than read as zero.
    if (i == text->size()) return std::nullopt;
    for (; i < text->size(); ++i) {
      const char c = (*text)[i];
      if (c < '0' || c > '9') return std::nullopt;
      number = number * 10 + (c - '0');
    }
    return (*text)[0] == '-' ? -number : number;
  }
  return std::nullopt;
}

}  // namespace

bool IsOsCode(std::int64_t code) {
  return code >= 0 && code <= 2;
}

bool IsAppCode(const std::string& code) {
  if (code.size() > 64) return false;
  for (char c : code) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

bool IsBatchSource(const std::string& source) {
  if (source.size() != 32) return false;
  for (char c : source) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

bool IsResultType(std::int64_t type) {
  return type >= 1 && type <= 3;
}

// 1 to 32 letters, digits or underscores. Unlike an app code it may not be empty, and '-' and '.'
// are refused.
bool IsAdCode(const std::string& code) {
  if (code.empty() || code.size() > 32) return false;
  for (char c : code) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::optional<AdRequest> AdRequest::Decode(const std::string& body) {
  DecodeLimits limits;
  limits.maxBytes = 256 * 1024;
  // Results applies the exact limit of kMaxResults itself, so a list of 1001 entries is refused
  // there even when it decodes.
  limits.maxContainer = kMaxResults + 16;
  std::string error;
  std::optional<ProtocolValue> value = ProtocolCodec::Decode(body, limits, &error);
  if (!value || !value->IsMap()) return std::nullopt;
  AdRequest request;
  request.map_ = std::move(*value);
  return request;
}

// Absent, not text and longer than 256 bytes all give the same empty string. Use CheckedText where
// the caller must tell these from a field that was sent empty.
std::string AdRequest::Text(std::string_view key) const {
  const ProtocolValue* value = map_.Find(key);
  const std::string* text = value != nullptr ? value->raw() : nullptr;
  return text != nullptr && text->size() <= 256 ? *text : std::string();
}

std::int64_t AdRequest::Integer(std::string_view key) const {
  return IntegerOf(map_.Find(key)).value_or(0);
}

std::optional<std::string> AdRequest::CheckedText(std::string_view key,
                                                  std::size_t maxBytes) const {
  const ProtocolValue* value = map_.Find(key);
  const std::string* text = value != nullptr ? value->raw() : nullptr;
  if (text == nullptr || text->size() > maxBytes) return std::nullopt;
  return *text;
}

std::optional<std::int64_t> AdRequest::CheckedInteger(std::string_view key) const {
  return IntegerOf(map_.Find(key));
}

// Kept apart from BatchId, which returns nothing both for an absent id and for a malformed one;
// the upload accepts the first and refuses the second.
bool AdRequest::HasBatchId() const {
  return map_.Find("batch_id") != nullptr;
}

std::optional<AdBatchId> AdRequest::BatchId() const {
  // "<source>-<first serial>"
  const std::optional<std::string> text = CheckedText("batch_id", 64);
  if (!text) return std::nullopt;
  // The first dash ends the source. A source holds only hexadecimal digits, so a second dash
  // belongs to the serial: "<source>--5" parses as -5 and is refused below as negative.
  const std::size_t dash = text->find('-');
  if (dash == std::string::npos) return std::nullopt;
  AdBatchId id{text->substr(0, dash), 0};
  // Wrapped as a value so that the serial follows the same digit and length rules as every other
  // integer field.
  const ProtocolValue serial = ProtocolValue::Raw(text->substr(dash + 1));
  const std::optional<std::int64_t> first = IntegerOf(&serial);
  if (!IsBatchSource(id.source) || !first || *first < 0) return std::nullopt;
  id.firstSerial = *first;
  return id;
}

// One bad entry refuses the whole list, so a caller never sees part of a batch. An empty list is
// valid and gives an empty vector, not nothing.
std::optional<std::vector<AdResultEntry>> AdRequest::Results() const {
  const ProtocolValue* list = map_.Find("result");
  if (list == nullptr || !list->IsArray() || list->array()->size() > kMaxResults)
    return std::nullopt;
  std::vector<AdResultEntry> entries;
  for (const ProtocolValue& item : *list->array()) {
    if (!item.IsMap()) return std::nullopt;
    const std::optional<std::int64_t> type = IntegerOf(item.Find("result_type"));
    const ProtocolValue* code = item.Find("ad_code");
    if (!type || !IsResultType(*type) || code == nullptr || code->raw() == nullptr ||
        !IsAdCode(*code->raw())) {
      return std::nullopt;
    }
    entries.push_back({*type, *code->raw()});
  }
  return entries;
}

}  // namespace daifugo::adserver
