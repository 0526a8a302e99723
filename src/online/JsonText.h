#pragma once
// A small JSON object writer for the debug maps of bug reports: keys in the order written,
// texts escaped, nested objects and lists taken as ready JSON text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace daifugo {

class JsonText {
 public:
  JsonText& String(std::string_view key, std::string_view value);
  JsonText& Int(std::string_view key, std::int64_t value);
  JsonText& Float(std::string_view key, double value);
  JsonText& Bool(std::string_view key, bool value);
  JsonText& IntList(std::string_view key, const std::vector<std::int32_t>& values);
  // A value that is JSON text already (an object, a list, null).
  JsonText& Raw(std::string_view key, std::string_view json);
  // A list of JSON texts.
  JsonText& RawList(std::string_view key, const std::vector<std::string>& items);
  std::string Text() const { return "{" + body_ + "}"; }

  static std::string Quote(std::string_view text);

 private:
  void Key(std::string_view key);
  std::string body_;
};

}  // namespace daifugo
