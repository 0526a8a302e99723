/*
 * Closes a standalone table in two ways, both clearing the in-game flag first: on to the result
 * level, or out through the room behind when there is one.
 */
#include "table/PracticeOnline.h"

#include <utility>

#include "services/Records.h"
#include "services/Screens.h"
#include "services/Services.h"

namespace daifugo::table {

void PracticeOnline::GoToGameResult() {
  inGame_ = false;
  services::Services::Record().ClearResumeData();
  services::Services::Screen().LoadLevel("GameResult", false, false);
}

void PracticeOnline::LeaveRoom(std::function<void(int resultCode)> onFinish) {
  inGame_ = false;
  if (behind != nullptr) {
    behind->LeaveRoom(std::move(onFinish));
  } else if (onFinish) {
    onFinish(0);
  }
}

}  // namespace daifugo::table
