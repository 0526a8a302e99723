#pragma once
// The string-keyed map that carries game-server request bodies and answers. Written values
// are texts, 32-bit integers, byte arrays, arrays of texts or integers and nested maps; read
// values arrive as raw bytes, arrays and nested maps, and the Get* readers turn them into
// texts, numbers and dates. A missing key or a value of the wrong form is a MessagePackError.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "wire/GameServerDate.h"
#include "wire/ProtocolValue.h"

namespace daifugo {

using DateTime = engine::net::wire::DateTime;
using engine::net::wire::ProtocolValue;

class MessagePackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class MessagePackData {
 public:
  // Largest answer the client decodes; bigger ones are refused before decoding.
  static constexpr std::size_t kMaxBytes = 16 * 1024 * 1024;

  MessagePackData();
  // Around an existing map; a value that is not a map gives an empty map.
  explicit MessagePackData(ProtocolValue map);
  // Decodes packed bytes; throws MessagePackError when they are not one MessagePack map.
  static MessagePackData FromBytes(std::string_view bytes);

  // Views into the map: not on temporaries, whose map would be gone before the view is used.
  const ProtocolValue& operator[](std::string_view key) const&;
  const ProtocolValue& operator[](std::string_view key) const&& = delete;
  void Set(std::string_view key, std::string_view text);
  void Set(std::string_view key, const char* text) { Set(key, std::string_view(text)); }
  void Set(std::string_view key, std::int32_t number);
  void SetBytes(std::string_view key, std::span<const std::uint8_t> bytes);
  void Set(std::string_view key, const std::vector<std::string>& texts);
  void Set(std::string_view key, const std::vector<std::int32_t>& numbers);
  void Set(std::string_view key, const MessagePackData& map);
  void SetValue(std::string_view key, ProtocolValue value);

  bool ContainsKey(std::string_view key) const;
  std::size_t count() const;
  const ProtocolValue::Map& entries() const& { return *dictionary_.map(); }
  const ProtocolValue::Map& entries() const&& = delete;
  const ProtocolValue& dictionary() const& { return dictionary_; }
  const ProtocolValue& dictionary() const&& = delete;

  std::string GetString(std::string_view key) const;
  std::int32_t GetInt(std::string_view key) const;
  std::int64_t GetLong(std::string_view key) const;
  bool GetBool(std::string_view key) const;
  DateTime GetDate(std::string_view key) const;
  MessagePackData GetData(std::string_view key) const;

  std::string GetStringIf(std::string_view key, std::string_view fallback) const;
  std::int32_t GetIntIf(std::string_view key, std::int32_t fallback) const;
  bool GetBoolIf(std::string_view key, bool fallback) const;
  DateTime GetDateIf(std::string_view key, DateTime fallback) const;
  MessagePackData GetDataIf(std::string_view key, const MessagePackData& fallback) const;

  MessagePackData user() const { return GetData("user"); }
  void setUser(const MessagePackData& block) { Set("user", block); }
  MessagePackData game() const { return GetData("game"); }
  void setGame(const MessagePackData& block) { Set("game", block); }

  std::string Pack() const;
  std::string ToString() const;

  // Readers of single values, shared by the map readers and by readers of arrays.
  static std::string ToText(const ProtocolValue& value, std::string_view what);
  static std::int32_t ParseInt(std::string_view text, std::string_view what);
  static std::int64_t ParseLong(std::string_view text, std::string_view what);
  static DateTime ParseDate(std::string_view text, std::string_view what);

 private:
  ProtocolValue dictionary_;
};

}  // namespace daifugo
