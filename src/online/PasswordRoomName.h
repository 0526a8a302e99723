#pragma once
// The name of a password room. Every member of a password lobby receives every room's name, so
// the word itself never becomes one: the name is a slow salted hash of the word (PBKDF2 with
// HMAC-SHA256, the lobby's name as salt), in hexadecimal. Creating, searching and joining all
// hash the typed word the same way, so everyone who typed the same word meets in one room.

#include <string>
#include <string_view>

namespace daifugo {

class PasswordRoomName {
 public:
  PasswordRoomName() = delete;

  static std::string Create(std::string_view password, std::string_view lobbyName);
  // The hash's iteration count, a setting (tests lower it).
  static void SetIterations(int iterations);
  static int iterations();
};

}  // namespace daifugo
