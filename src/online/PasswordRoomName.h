#pragma once
// The name and the join proof of a password room. Every member of a password lobby receives
// every room's name, so neither the word nor anything that lets one in becomes a name: a slow
// salted hash of the word (PBKDF2 with HMAC-SHA256, the lobby's name as salt) is the key from
// which two values are drawn apart (HMAC-SHA256 with distinct labels), in hexadecimal. The
// name finds the room in the list; the proof, which the relay keeps unlisted, lets one in.
// Creating, searching and joining all hash the typed word the same way, so everyone who typed
// the same word meets in one room.

#include <string>
#include <string_view>

namespace daifugo {

class PasswordRoomName {
 public:
  PasswordRoomName() = delete;

  struct Keys {
    std::string name;
    std::string proof;
  };

  static Keys Derive(std::string_view password, std::string_view lobbyName);
  // Derive's name alone.
  static std::string Create(std::string_view password, std::string_view lobbyName);
  // The hash's iteration count, a setting (tests lower it).
  static void SetIterations(int iterations);
  static int iterations();
};

}  // namespace daifugo
