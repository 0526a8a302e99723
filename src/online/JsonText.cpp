/*
 * Builds the inside of a JSON object in body_ by appending: each writer calls Key and then adds
 * its value, and Text puts the braces around it. Keys are not checked for duplicates.
 */
#include "online/JsonText.h"

#include <cstdio>

namespace daifugo {

std::string JsonText::Quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // Where char is signed, a UTF-8 byte above 0x7F would be negative and pass the test below
    // 0x20; as unsigned it is copied unchanged.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", u);
      out += buffer;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

void JsonText::Key(std::string_view key) {
  // An empty body means the first key, which gets no comma.
  if (!body_.empty()) body_ += ",";
  body_ += Quote(key) + ":";
}

JsonText& JsonText::String(std::string_view key, std::string_view value) {
  Key(key);
  body_ += Quote(value);
  return *this;
}

JsonText& JsonText::Int(std::string_view key, std::int64_t value) {
  Key(key);
  body_ += std::to_string(value);
  return *this;
}

JsonText& JsonText::Float(std::string_view key, double value) {
  Key(key);
  char buffer[32];
  // Six significant digits are kept: 0.1234567 is written as 0.123457.
  std::snprintf(buffer, sizeof buffer, "%g", value);
  body_ += buffer;
  return *this;
}

JsonText& JsonText::Bool(std::string_view key, bool value) {
  Key(key);
  body_ += value ? "true" : "false";
  return *this;
}

JsonText& JsonText::IntList(std::string_view key, const std::vector<std::int32_t>& values) {
  std::vector<std::string> items;
  for (std::int32_t v : values) items.push_back(std::to_string(v));
  // The numbers are valid JSON text already, so {1, 2} gives [1,2] and an empty vector gives [].
  return RawList(key, items);
}

JsonText& JsonText::Raw(std::string_view key, std::string_view json) {
  Key(key);
  body_ += json;
  return *this;
}

JsonText& JsonText::RawList(std::string_view key, const std::vector<std::string>& items) {
  Key(key);
  body_ += "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) body_ += ',';
    body_ += items[i];
  }
  body_ += "]";
  return *this;
}

}  // namespace daifugo
