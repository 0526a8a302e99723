#pragma once
// The screens in force while none are installed: the interface's safe answers, and a log line
// for each duty that cannot be done.

#include "services/Screens.h"

namespace daifugo::services {

class AbsentScreens : public Screens {
 public:
  // The default rule.
  DfRule CurrentRule() const override;
  void DeleteFriendsSelection() override;
};

}  // namespace daifugo::services
