/*
 * Checks both directions of FlatJson: Write turns an ordered list of string pairs into one JSON
 * line, and Read gives the same list back or an empty optional.
 */
#include <gtest/gtest.h>

#include "foundation/FlatJson.h"

namespace daifugo {
namespace {

TEST(FlatJson, WritesEscapedAndReadsBackUnchanged) {
  const FlatJson::Members members = {
      {"title", "招待\"です\""}, {"text", "a\\b\r\nc\t"}, {"c", std::string("\x01", 1)}, {"e", ""}};
  const std::string text = FlatJson::Write(members);
  EXPECT_EQ(text, R"({"title":"招待\"です\"","text":"a\\b\r\nc\t","c":"\u0001","e":""})");
  EXPECT_EQ(FlatJson::Read(text), members);
}

TEST(FlatJson, ReadsStandardEscapesAndBlanks) {
  const auto members = FlatJson::Read(" { \"k\" : \"\\u3042\\ud83d\\ude00\\/\" } ");
  ASSERT_TRUE(members.has_value());
  // The surrogate pair d83d and de00 joins into U+1F600, the four UTF-8 bytes F0 9F 98 80.
  EXPECT_EQ((*members)[0].second, "あ\xF0\x9F\x98\x80/");
  EXPECT_EQ(FlatJson::Read("{}"), FlatJson::Members{});
}

TEST(FlatJson, RefusesAnythingButAFlatObjectOfStrings) {
  // Each text breaks one rule, such as a number value, a repeated key, half a surrogate pair or a
  // raw line break.
  for (const char* text : {"", "[]", "{", "{\"a\":1}", "{\"a\":\"b\",}", "{\"a\":\"b\"} x",
                           "{\"a\":\"b\",\"a\":\"c\"}", "{\"a\":\"\\x\"}", "{\"a\":\"\\ud83d\"}",
                           "{\"a\":\"\\udc00\"}", "{\"a\":\"b", "{a:\"b\"}",
                           "{\"a\":\"line\nbreak\"}", "{\"a\":{\"b\":\"c\"}}"}) {
    EXPECT_FALSE(FlatJson::Read(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace daifugo
