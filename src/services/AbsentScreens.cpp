#include "services/AbsentScreens.h"

#include "services/AbsentReader.h"

namespace daifugo::services {

DfRule AbsentScreens::CurrentRule() const {
  return {};
}

void AbsentScreens::DeleteFriendsSelection() {
  AbsentReader::ReportHook("friend selection delete");
}

}  // namespace daifugo::services
