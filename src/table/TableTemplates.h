// The table's resource templates, registered with the engine under their names: the card
// ("Card"), the 12-bomber number display ("Anime12Bomber") and the round result window
// ("RoundResult"). A name that is already registered (a scene's own version) is left as it is.
// The views that instantiate them call this first, so a scene needs no set-up.
#pragma once

namespace daifugo {

class TableTemplates {
 public:
  TableTemplates() = delete;
  static void EnsureRegistered();
};

}  // namespace daifugo
