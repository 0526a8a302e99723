// What the shared widgets need of later subsystems (lobby mode, ad layer, account, icon cache,
// bug report), as replaceable functions. The subsystems that own these services install them
// at start-up; until then the defaults below answer (no banner, no notch, no account, the
// default icon, the engine log).
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Texture;
}

namespace daifugo {

class UiServices {
 public:
  UiServices() = delete;

  using Icon = std::shared_ptr<engine::Texture>;
  struct Account {
    std::string uniqueId;
    std::string name;
    std::string friendId;
  };

  // The lobby mode (Zenkoku 0, Friends 1, Password 2, Standalone 3).
  static inline std::function<int()> lobbyMode = [] { return 0; };
  // The ad layer: a notched screen, the status bar and banner heights in screen pixels.
  static inline std::function<bool()> isNotchedScreen = [] { return false; };
  static inline std::function<float()> statusBarHeight = [] { return 0.0f; };
  static inline std::function<float()> bannerHeight = [] { return 0.0f; };
  // The build's debug switch.
  static inline std::function<bool()> appDebug = [] { return false; };
  // The own account's user id, name and friend id.
  static inline std::function<Account()> ownAccount = [] { return Account{}; };
  // A user's icon at once (cached or the default); onUpdate receives the fetched one later.
  static inline std::function<Icon(const std::string& uniqueId, std::function<void(Icon)> onUpdate)>
      getIcon;
  // Drops the pending update of a user's icon.
  static inline std::function<void(const std::string& uniqueId)> cancelIcon;
  // A line for the bug report.
  static inline std::function<void(const std::string&)> addBugLog;

  static Icon GetIcon(const std::string& uniqueId, std::function<void(Icon)> onUpdate);
  static void CancelIcon(const std::string& uniqueId);
  static void AddBugLog(const std::string& line);
};

}  // namespace daifugo
