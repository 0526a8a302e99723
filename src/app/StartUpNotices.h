// The notices the boot and the title's start-up may open before the title's buttons work,
// each with the labels a journal reads and the button that closes it (a later review, the
// transfer notice's fresh start).
#pragma once

#include <string_view>

namespace daifugo::app {

struct StartUpNotice {
  std::string_view window;  // the instantiated template's object
  std::string_view title;   // child label paths; empty: none
  std::string_view text;
  std::string_view close;  // child button path
};

inline constexpr StartUpNotice kStartUpNotices[] = {
    {"DialogInherited", "", "Window/Message", "Window/ButtonStart"},
    {"DialogNews", "Window/Title", "Window/ScrollView/Content/Text", "Window/ButtonClose"},
    {"DialogMessages", "Window/Title", "Window/ScrollView/Content/Text", "Window/ButtonConfirm"},
    {"DialogPleaseReview", "", "DialogReview/Window/Label",
     "DialogReview/Window/Buttons/02-ButtonAtode"},
    {"DialogBadIcon", "Window/Title", "Window/ScrollView/Content/Text", "Window/ButtonClose"},
};

}  // namespace daifugo::app
