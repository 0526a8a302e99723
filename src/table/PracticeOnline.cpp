#include "table/PracticeOnline.h"

#include "services/Records.h"
#include "services/Screens.h"
#include "services/Services.h"

namespace daifugo::table {

void PracticeOnline::GoToGameResult() {
  inGame_ = false;
  services::Services::Record().ClearResumeData();
  services::Services::Screen().LoadLevel("GameResult", false, false);
}

}  // namespace daifugo::table
