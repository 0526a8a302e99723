// A value handed to Utility::JsonEncode: the few shapes the game report and the bug report
// carry. Maps keep insertion order, because the encoder writes entries in iteration order.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace daifugo {

class JsonValue;

// An ordered map of text keys to values (the typed map of the encoder).
using JsonMap = std::vector<std::pair<std::string, JsonValue>>;
// Any other collection: array, list.
using JsonList = std::vector<JsonValue>;

// The untyped map, which the encoder refuses ("Hashtable not support").
struct JsonHashtable {
  std::vector<std::pair<JsonValue, JsonValue>> entries;
};

class JsonValue {
 public:
  using Storage = std::variant<std::nullptr_t, std::string, bool, std::int64_t, double, JsonMap,
                               JsonList, JsonHashtable>;

  JsonValue() : storage_(nullptr) {}
  JsonValue(std::nullptr_t) : storage_(nullptr) {}
  JsonValue(std::string text) : storage_(std::move(text)) {}
  JsonValue(const char* text) : storage_(std::string(text)) {}
  JsonValue(bool flag) : storage_(flag) {}
  JsonValue(int number) : storage_(static_cast<std::int64_t>(number)) {}
  JsonValue(std::int64_t number) : storage_(number) {}
  JsonValue(double number) : storage_(number) {}
  JsonValue(float number) : storage_(static_cast<double>(number)) {}
  JsonValue(JsonMap map) : storage_(std::move(map)) {}
  JsonValue(JsonList list) : storage_(std::move(list)) {}
  JsonValue(JsonHashtable table) : storage_(std::move(table)) {}

  const Storage& storage() const { return storage_; }

 private:
  Storage storage_;
};

}  // namespace daifugo
