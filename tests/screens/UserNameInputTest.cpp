// The default user name made from the device model.
#include <gtest/gtest.h>

#include "screens/config/UserNameInput.h"

namespace daifugo {
namespace {

TEST(UserNameInputTest, TheDefaultNameIsTheModelWithoutBlanksCutToEightCharacters) {
  struct Case {
    const char* model;
    const char* name;
  };
  const Case cases[] = {
      {"Pixel 7", "Pixel7"},
      {"SM G 991 B Galaxy", "SMG991BG"},  // blanks removed first, then cut
      {"Desktop", "Desktop"},
      {"  ", ""},
      {"ギャラクシー エス 二十一", "ギャラクシーエス"},  // characters, never bytes
  };
  for (const Case& c : cases) EXPECT_EQ(UserNameInput::DefaultNameOf(c.model), c.name) << c.model;
}

}  // namespace
}  // namespace daifugo
