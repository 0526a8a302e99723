// A pair of tabs: the faces follow the focus, a click moves the focus and always raises the
// clicked tab's event.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "foundation/ui/TabLobby.h"
#include "foundation/ui/UiBuild.h"

namespace daifugo {
namespace {

class TabLobbyTest : public testing::UiFixture {
 protected:
  TabLobbyTest() {
    a = &TabLobby::Build(*uibuild::Child(*uiRootObject, "A"), "友達", 280, 72, 2, -145, 0);
    b = &TabLobby::Build(*uibuild::Child(*uiRootObject, "B"), "ブロック", 280, 72, 2, 145, 0);
    TabLobby::Pair(*a, *b);
    a->isFocus = true;  // as a scene sets it before the first frame
    a->onFocus += [this] { events += "a"; };
    b->onFocus += [this] { events += "b"; };
  }
  static bool Shows(const TabLobby& tab) { return tab.on->activeSelf() && !tab.off->activeSelf(); }

  TabLobby* a = nullptr;
  TabLobby* b = nullptr;
  std::string events;
};

TEST_F(TabLobbyTest, StartShowsTheFocusAndClicksMoveIt) {
  Frames(1);
  EXPECT_TRUE(Shows(*a));
  EXPECT_FALSE(Shows(*b));
  EXPECT_TRUE(b->off->activeSelf());

  const struct {
    const char* press;
    bool aFocus;
    const char* events;
  } steps[] = {{"UIRoot/B/Hit", false, "b"},
               {"UIRoot/B/Hit", false, "bb"},  // already focused: the event still comes
               {"UIRoot/A/Hit", true, "bba"}};
  for (const auto& s : steps) {
    ASSERT_TRUE(driver->PressButton(s.press)) << s.press;
    EXPECT_EQ(a->isFocus, s.aFocus) << s.press;
    EXPECT_EQ(b->isFocus, !s.aFocus) << s.press;
    EXPECT_EQ(Shows(*a), s.aFocus) << s.press;
    EXPECT_EQ(Shows(*b), !s.aFocus) << s.press;
    EXPECT_EQ(events, s.events) << s.press;
  }
  a->SetFocus(true);  // unchanged: nothing raised
  b->SetFocus(true);  // SetFocus leaves the partner alone
  EXPECT_TRUE(Shows(*a));
  EXPECT_TRUE(Shows(*b));
  EXPECT_EQ(events, "bba");
}

}  // namespace
}  // namespace daifugo
