#pragma once
// Builds one answer of the game-server protocol. Every scalar is written as text (numbers in
// decimal), as the client reads every value from raw bytes.

#include <cstdint>
#include <string>
#include <string_view>

#include "wire/GameServerDate.h"
#include "wire/ProtocolValue.h"

namespace daifugo::gameserver {

using engine::net::wire::ProtocolValue;

class Answer {
 public:
  static ProtocolValue Text(std::string_view text) { return ProtocolValue::Raw(std::string(text)); }
  static ProtocolValue Number(std::int64_t n) { return ProtocolValue::Raw(std::to_string(n)); }
  static ProtocolValue Flag(bool b) { return ProtocolValue::Raw(b ? "1" : "0"); }

  // The "system" block every answer carries.
  void SetSystem(bool versionUp, engine::net::wire::DateTime serverTime, ProtocolValue switches,
                 ProtocolValue backward);
  void SetError(int status, std::string_view text);
  void SetResult(int status, std::string_view text);
  void Set(std::string_view key, ProtocolValue value) { root_.Set(key, std::move(value)); }

  bool HasError() const { return root_.Find("error") != nullptr; }
  std::string Pack() const;

 private:
  ProtocolValue root_ = ProtocolValue::MakeMap();
};

}  // namespace daifugo::gameserver
