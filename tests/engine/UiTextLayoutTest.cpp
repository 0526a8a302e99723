/*
 * Checks line breaking, alignment and overflow of text with a made-up measurer, so the expected
 * pixel values can be worked out by hand. Text goes through ColorTagText::Parse into lines of
 * coloured runs, which go either to Wrap with one measurer or to Layout with a function that
 * supplies a measurer for each font size it asks for. No real font is involved.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/ui/TextLayout.h"

namespace engine::ui {
namespace {

// Every character (code point) is `size` pixels wide; lines are `size` high.
class FixedMeasurer : public TextMeasurer {
 public:
  explicit FixedMeasurer(int size) : size_(size) {}
  int Width(std::string_view s) const override {
    int n = 0;
    // UTF-8 continuation bytes have the top bits 10 and are not counted, so "あ", three bytes long,
    // counts as one character.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n * size_;
  }
  int LineHeight() const override { return size_; }

 private:
  int size_;
};

// Owns one measurer per size, made on first request. The function from fn() captures this object
// and returns references into it, so a Fonts must outlive the layout call that uses it.
struct Fonts {
  std::map<int, std::unique_ptr<FixedMeasurer>> bySize;
  TextLayout::MeasurerForSize fn() {
    return [this](int size) -> const TextMeasurer& {
      auto& m = bySize[size];
      if (!m) m = std::make_unique<FixedMeasurer>(size);
      return *m;
    };
  }
};

// Joins the runs of each line regardless of colour. A line without runs comes back as an empty
// string.
std::vector<std::string> LineTexts(const TextLayoutResult& r) {
  std::vector<std::string> out(r.lineCount);
  for (const auto& run : r.runs) out[run.line] += run.text;
  return out;
}

// The 10 × 10 box does not limit the text: four characters give width 40, two lines give height
// 20.
TEST(UiTextLayout, ResizeFreelyKeepsLinesAndReportsPrintedSize) {
  Fonts fonts;
  TextLayoutInput in{.width = 10, .height = 10, .fontSize = 10, .overflow = Overflow::ResizeFreely};
  auto r = TextLayout::Layout(ColorTagText::Parse("abcd\r\nab"), in, fonts.fn());
  EXPECT_EQ(LineTexts(r), (std::vector<std::string>{"abcd", "ab"}));
  EXPECT_EQ(r.width, 40);
  EXPECT_EQ(r.height, 20);
}

TEST(UiTextLayout, AlignmentPlacesEachLine) {
  Fonts fonts;
  auto lines = ColorTagText::Parse("ab\r\nabcd");
  // "ab" is 20 wide in a box of 40, so it starts at 0, 10 or 20. "abcd" fills the box and starts
  // at 0 each time.
  for (auto [align, x0, x1] : {std::tuple{HAlign::Left, 0, 0}, std::tuple{HAlign::Center, 10, 0},
                               std::tuple{HAlign::Right, 20, 0}}) {
    TextLayoutInput in{
        .width = 40, .height = 100, .fontSize = 10, .overflow = Overflow::Clamp, .align = align};
    auto r = TextLayout::Layout(lines, in, fonts.fn());
    ASSERT_EQ(r.runs.size(), 2u);
    EXPECT_EQ(r.runs[0].x, x0);
    EXPECT_EQ(r.runs[1].x, x1);
  }
}

// "ab cd" is exactly 50 wide and still fits. The blank at the break belongs to neither line.
TEST(UiTextLayout, WrapsAtBlanksElseBetweenCharacters) {
  FixedMeasurer m(10);
  auto w = TextLayout::Wrap(ColorTagText::Parse("ab cd ef"), 50, m);
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0][0].text, "ab cd");
  EXPECT_EQ(w[1][0].text, "ef");
  auto jp = TextLayout::Wrap(ColorTagText::Parse("あいうえおか"), 40, m);
  ASSERT_EQ(jp.size(), 2u);
  EXPECT_EQ(jp[0][0].text, "あいうえ");
  EXPECT_EQ(jp[1][0].text, "おか");
}

// Three characters fit in 30, so the red run is cut after "c" and both pieces must keep the
// colour.
TEST(UiTextLayout, WrapKeepsRunColours) {
  FixedMeasurer m(10);
  auto w = TextLayout::Wrap(ColorTagText::Parse("ab[FF0000]cd"), 30, m);
  ASSERT_EQ(w.size(), 2u);
  ASSERT_EQ(w[0].size(), 2u);
  EXPECT_EQ(w[0][1].text, "c");
  EXPECT_TRUE(w[0][1].color.has_value());
  EXPECT_EQ(w[1][0].text, "d");
  EXPECT_TRUE(w[1][0].color.has_value());
}

// At size 11 nine characters fit across, so the text takes two lines, 22 high, in a box of 20.
// Size 10 is the first to fit, with one line exactly 100 wide.
TEST(UiTextLayout, ShrinkLowersFontUntilTextFits) {
  Fonts fonts;
  TextLayoutInput in{.width = 100, .height = 20, .fontSize = 20, .overflow = Overflow::Shrink};
  auto r = TextLayout::Layout(ColorTagText::Parse("abcdefghij"), in, fonts.fn());
  EXPECT_EQ(r.fontSize, 10);
  EXPECT_EQ(r.lineCount, 1);
}

// Two characters fit across, which makes three lines. A height of 25 has room for two whole lines
// of 10.
TEST(UiTextLayout, ClampDropsLinesBeyondHeightAndResizeHeightKeepsThem) {
  Fonts fonts;
  TextLayoutInput in{.width = 20, .height = 25, .fontSize = 10, .overflow = Overflow::Clamp};
  EXPECT_EQ(TextLayout::Layout(ColorTagText::Parse("abcdef"), in, fonts.fn()).lineCount, 2);
  in.overflow = Overflow::ResizeHeight;
  auto r = TextLayout::Layout(ColorTagText::Parse("abcdef"), in, fonts.fn());
  EXPECT_EQ(r.lineCount, 3);
  EXPECT_EQ(r.height, 30);
}

// An empty text still counts as one line, and two breaks make three lines, each with its full
// height.
TEST(UiTextLayout, EmptyAndBreakOnlyTexts) {
  Fonts fonts;
  TextLayoutInput in{.width = 100, .height = 100, .fontSize = 10, .overflow = Overflow::Shrink};
  auto empty = TextLayout::Layout(ColorTagText::Parse(""), in, fonts.fn());
  EXPECT_EQ(empty.width, 0);
  EXPECT_EQ(empty.lineCount, 1);
  auto breaks = TextLayout::Layout(ColorTagText::Parse("\r\n\r\n"), in, fonts.fn());
  EXPECT_EQ(breaks.width, 0);
  EXPECT_EQ(breaks.lineCount, 3);
  EXPECT_EQ(breaks.height, 30);
}

}  // namespace
}  // namespace engine::ui
