#pragma once
// The lobby mode chosen last; it lives for the whole run and almost every subsystem reads it.

namespace daifugo::services {

enum class LobbyMode : int { Zenkoku = 0, Friends = 1, Password = 2, Standalone = 3 };

}  // namespace daifugo::services
