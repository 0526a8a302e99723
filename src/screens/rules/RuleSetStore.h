// The user's rule sets of this process, read from and saved to their record file.
#pragma once

#include "rules/RuleSet.h"

namespace daifugo {

class RuleSetStore {
 public:
  RuleSetStore() = delete;
  // Loaded on first use.
  static RuleSet& Shared();
  // Forgets the loaded sets (the next use reads the file again).
  static void Reset();
};

}  // namespace daifugo
