/*
 * Checks how colour markup becomes lines of coloured runs, and how the same markup reads with its
 * tags stripped. Colours nest like a stack: a hex tag pushes one, "[-]" returns to the one before,
 * and a run outside any tag has no colour.
 */
#include <gtest/gtest.h>

#include "engine/ui/ColorTagText.h"

namespace engine::ui {
namespace {

// The result is dereferenced unchecked, so the literal must be valid hex.
const Color kYellow = *Color::FromHex("FFFF00");
const Color kWhite = *Color::FromHex("FFFFFF");

TEST(UiColorTagText, PlainTextIsOneRunWithoutColour) {
  auto lines = ColorTagText::Parse("abc");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], (TextLine{{"abc", std::nullopt}}));
}

TEST(UiColorTagText, TagsColourRunsAndPopRestoresOuterColour) {
  // Lower-case hex is accepted. The first "[-]" goes back from white to yellow, the second from
  // yellow to no colour.
  auto lines = ColorTagText::Parse("a[FFFF00]b[ffffff]c[-]d[-]e");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], (TextLine{{"a", std::nullopt},
                                {"b", kYellow},
                                {"c", kWhite},
                                {"d", kYellow},
                                {"e", std::nullopt}}));
}

TEST(UiColorTagText, LineBreaksSplitLinesAndColourCarriesOver) {
  // "\r\n" counts as one break, and a lone "\n" or "\r" as one each: three breaks give four lines,
  // the last one empty.
  auto lines = ColorTagText::Parse("[FFFF00]上\r\n下[-]\n終\r");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], (TextLine{{"上", kYellow}}));
  EXPECT_EQ(lines[1], (TextLine{{"下", kYellow}}));
  EXPECT_EQ(lines[2], (TextLine{{"終", std::nullopt}}));
  EXPECT_TRUE(lines[3].empty());
}

// The line count is the number of breaks plus one, so empty markup still gives one line. Malformed
// tags stay in the stripped text.
TEST(UiColorTagText, EdgeInputs) {
  struct Case {
    const char* markup;
    std::size_t lineCount;
    const char* stripped;
  };
  const Case cases[] = {
      {"", 1, ""},
      {"\r\n", 2, "\n"},
      {"\r\n\r\n", 3, "\n\n"},
      {"[-]x", 1, "x"},               // a pop with nothing pushed is harmless
      {"[GGGGGG]x", 1, "[GGGGGG]x"},  // not hex: plain text
      {"[FFFF0]x", 1, "[FFFF0]x"},    // too short
      {"[FFFF00", 1, "[FFFF00"},      // unterminated
      {"[", 1, "["},
      {"[FF0000][-]", 1, ""},
      {"1,000[FF0000]円", 1, "1,000円"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markup);
    EXPECT_EQ(ColorTagText::Parse(c.markup).size(), c.lineCount);
    EXPECT_EQ(ColorTagText::StripTags(c.markup), c.stripped);
  }
}

}  // namespace
}  // namespace engine::ui
