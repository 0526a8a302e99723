#pragma once
// The local data reset of the options screen and of the boot after a new device id: every
// preference but the installation's device id, the rule sets, the match history, the chat
// phrases, the heart record and the settings record. The friend and block lists stay.

namespace daifugo {

class SaveDataReset {
 public:
  static void Run();
};

}  // namespace daifugo
