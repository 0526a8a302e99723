/*
 * Builds message maps through the Set overloads and SetBytes, which all end in SetValue, and reads
 * them through getters that convert on access. FromBytes checks the packing and that the outer
 * value is a map, so an inner value of the wrong form only shows as a MessagePackError when its
 * getter runs. Scalar getters share one path: operator[] finds the value, ToText takes its bytes,
 * and a parser turns the text into a number or date. The key travels along that path to name the
 * culprit in the error text.
 */
#include "server/MessagePackData.h"

#include <charconv>

#include "wire/ProtocolCodec.h"

namespace daifugo {
namespace {

using engine::net::wire::ProtocolCodec;

// Only spaces and tabs go; a line break stays and makes a number fail to parse. The result is a
// view into the caller's text.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Accepts blanks around the number and a leading plus, which std::from_chars does not take by
// itself: " +12 " gives 12.
template <typename T>
T ParseNumber(std::string_view text, std::string_view what) {
  std::string_view digits = TrimBlanks(text);
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  T value{};
  const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole text must be consumed and must fit T. "12x" stops at the x, and 2147483648 is out of
  // range for a 32-bit T, so both throw rather than yield a partial or clipped value.
  if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size()) {
    throw MessagePackError("not a number: " + std::string(what));
  }
  return value;
}

bool StartsWithPng(const std::string& bytes) {
  static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  return bytes.size() >= kSignature.size() && std::string_view(bytes).substr(0, 8) == kSignature;
}

// Appends a readable form to `out`, calling itself for nested values with one more space of indent
// per level. A map holding only a=5 becomes "Dic[1]{", then " a=5" on its own line, then "}".
void Dump(const ProtocolValue& value, int depth, std::string& out) {
  const std::string indent(static_cast<std::size_t>(depth), ' ');
  switch (value.kind()) {
    case ProtocolValue::Kind::Nil:
      out += "null";
      break;
    case ProtocolValue::Kind::Raw:
      // Picture bytes would fill the text with binary, so a PNG shows only its byte count; other
      // raw values are copied unchanged.
      out += StartsWithPng(*value.raw()) ? "PNG(" + std::to_string(value.raw()->size()) + ")"
                                         : *value.raw();
      break;
    case ProtocolValue::Kind::Int:
      out += std::to_string(*value.integer());
      break;
    case ProtocolValue::Kind::Array:
      out += "Ary[" + std::to_string(value.array()->size()) + "]{\n";
      for (const ProtocolValue& item : *value.array()) {
        out += indent + " ";
        Dump(item, depth + 1, out);
        out += "\n";
      }
      out += indent + "}";
      break;
    case ProtocolValue::Kind::Map:
      out += "Dic[" + std::to_string(value.map()->size()) + "]{\n";
      for (const ProtocolValue::Entry& entry : *value.map()) {
        out += indent + " " + entry.first + "=";
        Dump(entry.second, depth + 1, out);
        out += "\n";
      }
      out += indent + "}";
      break;
  }
}

}  // namespace

MessagePackData::MessagePackData() : dictionary_(ProtocolValue::MakeMap()) {}

// Both constructors put a map in dictionary_, because entries() dereferences map() without a test.
MessagePackData::MessagePackData(ProtocolValue map)
    : dictionary_(map.IsMap() ? std::move(map) : ProtocolValue::MakeMap()) {}

MessagePackData MessagePackData::FromBytes(std::string_view bytes) {
  engine::net::wire::DecodeLimits limits;
  // The size limit goes to the decoder itself, and its error text becomes the exception's message.
  limits.maxBytes = kMaxBytes;
  std::string error;
  std::optional<ProtocolValue> value = ProtocolCodec::Decode(bytes, limits, &error);
  if (!value) throw MessagePackError(error);
  if (!value->IsMap()) throw MessagePackError("the message is not a map");
  return MessagePackData(std::move(*value));
}

// Gives a reference into dictionary_ rather than a copy; a missing key throws and is not inserted.
const ProtocolValue& MessagePackData::operator[](std::string_view key) const& {
  const ProtocolValue* value = dictionary_.Find(key);
  if (value == nullptr) throw MessagePackError("key not found: " + std::string(key));
  return *value;
}

void MessagePackData::SetValue(std::string_view key, ProtocolValue value) {
  dictionary_.Set(key, std::move(value));
}

void MessagePackData::Set(std::string_view key, std::string_view text) {
  SetValue(key, ProtocolValue::Raw(std::string(text)));
}

// Stored as an Int value, not as text. GetInt goes through ToText, which takes only raw values, so
// it cannot read this entry back from the same object.
void MessagePackData::Set(std::string_view key, std::int32_t number) {
  SetValue(key, ProtocolValue::Int(number));
}

void MessagePackData::SetBytes(std::string_view key, std::span<const std::uint8_t> bytes) {
  SetValue(key, ProtocolValue::Raw(std::string(bytes.begin(), bytes.end())));
}

void MessagePackData::Set(std::string_view key, const std::vector<std::string>& texts) {
  ProtocolValue::Array items;
  for (const std::string& text : texts) items.push_back(ProtocolValue::Raw(text));
  SetValue(key, ProtocolValue::MakeArray(std::move(items)));
}

void MessagePackData::Set(std::string_view key, const std::vector<std::int32_t>& numbers) {
  ProtocolValue::Array items;
  for (std::int32_t n : numbers) items.push_back(ProtocolValue::Int(n));
  SetValue(key, ProtocolValue::MakeArray(std::move(items)));
}

void MessagePackData::Set(std::string_view key, const MessagePackData& map) {
  SetValue(key, map.dictionary_);
}

bool MessagePackData::ContainsKey(std::string_view key) const {
  return dictionary_.Find(key) != nullptr;
}

std::size_t MessagePackData::count() const {
  return entries().size();
}

// Arrays, maps, nil and Int values all throw here; nothing is converted to text.
std::string MessagePackData::ToText(const ProtocolValue& value, std::string_view what) {
  if (const std::string* raw = value.raw()) return *raw;
  throw MessagePackError("not a byte string: " + std::string(what));
}

std::int32_t MessagePackData::ParseInt(std::string_view text, std::string_view what) {
  return ParseNumber<std::int32_t>(text, what);
}

std::int64_t MessagePackData::ParseLong(std::string_view text, std::string_view what) {
  return ParseNumber<std::int64_t>(text, what);
}

// Blanks are trimmed first, since the date parser gets the text as its whole input.
DateTime MessagePackData::ParseDate(std::string_view text, std::string_view what) {
  const std::optional<DateTime> date = engine::net::wire::GameServerDate::Parse(TrimBlanks(text));
  if (!date) throw MessagePackError("not a date: " + std::string(what));
  return *date;
}

std::string MessagePackData::GetString(std::string_view key) const {
  return ToText((*this)[key], key);
}

std::int32_t MessagePackData::GetInt(std::string_view key) const {
  return ParseInt(GetString(key), key);
}

std::int64_t MessagePackData::GetLong(std::string_view key) const {
  return ParseLong(GetString(key), key);
}

// The text must be a number: "0" is false, "2" is true, and "true" throws.
bool MessagePackData::GetBool(std::string_view key) const {
  return GetInt(key) != 0;
}

DateTime MessagePackData::GetDate(std::string_view key) const {
  return ParseDate(GetString(key), key);
}

// Returns an object of its own built from a copy of the value, so it may outlive this one, unlike
// the reference from operator[].
MessagePackData MessagePackData::GetData(std::string_view key) const {
  const ProtocolValue& value = (*this)[key];
  if (!value.IsMap()) throw MessagePackError("not a map: " + std::string(key));
  return MessagePackData(value);
}

// In this and the other If readers the fallback covers only a missing key. A key that is present
// with a bad value still throws, so callers must be ready for MessagePackError here too.
std::string MessagePackData::GetStringIf(std::string_view key, std::string_view fallback) const {
  return ContainsKey(key) ? GetString(key) : std::string(fallback);
}

std::int32_t MessagePackData::GetIntIf(std::string_view key, std::int32_t fallback) const {
  return ContainsKey(key) ? GetInt(key) : fallback;
}

bool MessagePackData::GetBoolIf(std::string_view key, bool fallback) const {
  return ContainsKey(key) ? GetBool(key) : fallback;
}

DateTime MessagePackData::GetDateIf(std::string_view key, DateTime fallback) const {
  return ContainsKey(key) ? GetDate(key) : fallback;
}

MessagePackData MessagePackData::GetDataIf(std::string_view key,
                                           const MessagePackData& fallback) const {
  return ContainsKey(key) ? GetData(key) : fallback;
}

std::string MessagePackData::Pack() const {
  return ProtocolCodec::Encode(dictionary_);
}

std::string MessagePackData::ToString() const {
  std::string out;
  Dump(dictionary_, 0, out);
  return out;
}

}  // namespace daifugo
