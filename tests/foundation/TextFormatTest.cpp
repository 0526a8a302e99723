/*
 * Runs TextFormat::Fill over a table of formats, arguments and expected texts, covering slots that
 * are filled and text that must pass through unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/TextFormat.h"

namespace daifugo {
namespace {

TEST(TextFormatFill, FillsEachSlotOnceInOnePass) {
  struct Case {
    const char* name;
    std::string format;
    std::initializer_list<std::string_view> args;
    std::string expected;
  };
  // Inserted text is not scanned again: "{0}{1}" with "{1}" and "z" gives "{1}z", not "zz". A slot
  // is plain digits in braces without a leading zero, so "{01}" stays while "{10}" takes the
  // eleventh argument.
  const Case cases[] = {
      {"one slot", "合言葉「{0}」", {"あ"}, "合言葉「あ」"},
      {"slot at both ends", "{0}-{0}", {"x"}, "x-x"},
      {"slots out of order", "{1}と{0}", {"a", "b"}, "bとa"},
      {"an argument is not read as a slot", "{0}{1}", {"{1}", "z"}, "{1}z"},
      {"a slot without an argument stays", "{0}{1}", {"a"}, "a{1}"},
      {"no slot", "plain", {"a"}, "plain"},
      {"empty argument", "[{0}]", {""}, "[]"},
      {"a leading zero is no slot", "{01}{1}", {"a", "b"}, "{01}b"},
      {"lone braces stay", "{ {0 } {0}", {"v"}, "{ {0 } v"},
      {"two-digit slot",
       "{10}{1}",
       {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"},
       "ten1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextFormat::Fill(c.format, c.args), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace daifugo
