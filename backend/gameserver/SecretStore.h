#pragma once
// The secret that signs relay tickets. It lives in a file readable by the owner only; when the
// file is missing a new secret is generated once and written there. It is never logged.

#include <string>

namespace daifugo::gameserver {

class SecretStore {
 public:
  // The secret from `path`, created first when missing. Throws when it cannot be read or made.
  // Throws too when other users may read it.
  static std::string LoadOrCreate(const std::string& path);
  // Whether `path` exists and gives no access to its group or other users.
  static bool IsOwnerOnly(const std::string& path);
};

}  // namespace daifugo::gameserver
