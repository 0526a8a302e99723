#include "AdRequest.h"

#include "wire/ProtocolCodec.h"

namespace daifugo::adserver {

using engine::net::wire::DecodeLimits;
using engine::net::wire::ProtocolCodec;
using engine::net::wire::ProtocolValue;

namespace {

constexpr std::size_t kMaxResults = 1000;

std::optional<std::int64_t> IntegerOf(const ProtocolValue* value) {
  if (value == nullptr) return std::nullopt;
  if (const std::int64_t* number = value->integer()) return *number;
  if (const std::string* text = value->raw()) {
    // The decoder turns integers into their decimal text.
    if (text->empty() || text->size() > 18) return std::nullopt;
    std::int64_t number = 0;
    std::size_t i = (*text)[0] == '-' ? 1 : 0;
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

bool IsResultType(std::int64_t type) {
  return type >= 1 && type <= 3;
}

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
  limits.maxContainer = kMaxResults + 16;
  std::string error;
  std::optional<ProtocolValue> value = ProtocolCodec::Decode(body, limits, &error);
  if (!value || !value->IsMap()) return std::nullopt;
  AdRequest request;
  request.map_ = std::move(*value);
  return request;
}

std::string AdRequest::Text(std::string_view key) const {
  const ProtocolValue* value = map_.Find(key);
  const std::string* text = value != nullptr ? value->raw() : nullptr;
  return text != nullptr && text->size() <= 256 ? *text : std::string();
}

std::int64_t AdRequest::Integer(std::string_view key) const {
  return IntegerOf(map_.Find(key)).value_or(0);
}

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
