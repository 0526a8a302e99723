// What the caller knows of the game server's switches when a rule form is written. The rules
// layer keeps no global state, so whoever writes a form passes this in (the app fills it from
// its server switches).
#pragma once

namespace daifugo {

struct RuleFormOptions {
  // While the server asks for backward compatibility ("choose_shuffle"), forms are written as
  // version "5", which has no shuffle field.
  bool bwChooseShuffle = false;
};

}  // namespace daifugo
