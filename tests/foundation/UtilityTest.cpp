/*
 * Pins down the text functions of Utility with worked examples: JSON encoding, version comparison,
 * full-width digits and mail links. None of them needs a running engine, so plain tests do. The
 * JSON cases compare whole strings, because the exact bytes matter, including habits that differ
 * from ordinary JSON such as numbers and booleans sent as strings.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/Utility.h"

namespace daifugo {
namespace {

// Keys and values follow different rules. A quote or backslash in a key is escaped, but in a value
// it is removed, so such a value can't be recovered by decoding.
TEST(UtilityJsonEncode, WorkedExamplesByteForByte) {
  struct Case {
    const char* name;
    JsonMap map;
    const char* expected;
  };
  const Case cases[] = {
      {"number", {{"a", 3}}, R"({"a":"3"})"},
      {"quote and backslash vanish from a value", {{"a", R"(x"y\z)"}}, R"({"a":"xyz"})"},
      {"quoted word arrives bare", {{"w", R"("hi")"}}, R"({"w":"hi"})"},
      {"quote in a key is escaped", {{R"(k"1)", "v"}}, R"({"k\"1":"v"})"},
      {"backslash in a key is escaped", {{R"(k\)", "v"}}, R"({"k\\":"v"})"},
      {"non-ASCII key", {{"あ", "v"}}, R"({"\u3042":"v"})"},
      {"none is the string null", {{"n", nullptr}}, R"({"n":"null"})"},
      {"booleans", {{"t", true}, {"f", false}}, R"({"t":"True","f":"False"})"},
      {"float", {{"x", 1.5}}, R"({"x":"1.5"})"},
      {"control characters", {{"c", "a\nb\tc\r\b\f"}}, R"({"c":"a\nb\tc\r\b\f"})"},
      {"other control as \\u", {{"c", std::string("\x01", 1)}}, R"({"c":"\u0001"})"},
      {"DEL is outside printable ASCII", {{"c", "\x7f"}}, R"({"c":"\u007f"})"},
      {"surrogate pair", {{"e", "\xF0\x9F\x98\x80"}}, R"({"e":"\ud83d\ude00"})"},
      {"nested map", {{"m", JsonMap{{"k", "あ"}}}}, R"({"m":"{k:u3042}"})"},
      {"list of texts", {{"l", JsonList{"a", "b"}}}, R"({"l":"[a,b]"})"},
      {"insertion order", {{"z", 1}, {"a", 2}}, R"({"z":"1","a":"2"})"},
      {"empty map", {}, "{}"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utility::JsonEncode(c.map), c.expected) << c.name;
  }
}

TEST(UtilityJsonEncode, HashtableIsRefused) {
  const JsonMap map{{"h", JsonHashtable{}}};
  try {
    Utility::JsonEncode(map);
    // Reached only if JsonEncode returned, so a silent success fails the test as well.
    FAIL() << "expected an error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Hashtable not support");
  }
}

TEST(UtilityJsonEncode, BrokenUtf8BecomesReplacementCharacter) {
  // The two bytes begin a three-byte character whose last byte is missing. Each becomes its own
  // U+FFFD, so two come out, not one.
  EXPECT_EQ(Utility::JsonEncode({{"b", std::string("\xE3\x81", 2)}}), R"({"b":"\ufffd\ufffd"})");
}

TEST(UtilityToJsonText, ListItemsAreTextsWithoutQuotes) {
  // Items are joined without quotes or spaces, and a quote inside an item is dropped as in a map's
  // value; a null item reads "null".
  EXPECT_EQ(Utility::ToJsonText(JsonList{1, "x\"y", nullptr}), "[1,xy,null]");
  EXPECT_EQ(Utility::ToJsonText(JsonList{}), "[]");
}

TEST(UtilityExceptionToJson, MessageAndStack) {
  // A null exception pointer gives no map at all, not a map with empty texts.
  EXPECT_FALSE(Utility::ExceptionToJson(nullptr).has_value());
  const auto map =
      Utility::ExceptionToJson(std::make_exception_ptr(std::runtime_error("id=7")), "at Foo");
  ASSERT_TRUE(map.has_value());
  EXPECT_EQ(Utility::JsonEncode(*map), R"({"message":"id=7","stack_trace":"at Foo"})");
}

// Answers whether the first version is at least the second, so equal versions give true.
TEST(UtilityCheckVersion, FirstDifferingPartDecides) {
  struct Case {
    const char* ver1;
    const char* ver2;
    bool expected;
  };
  // Parts compare as numbers, not as text: 1.10.0 beats 1.9.5 because 10 is more than 9, and "01"
  // equals "1". An earlier part outweighs later ones, so 1.5.0 is below 2.0.0 despite its larger
  // middle part.
  const Case cases[] = {
      {"2.0.0", "1.5.0", true},    {"1.10.0", "1.9.5", true}, {"1.2.3", "1.2.3", true},
      {"1.3.4", "1.2.3", true},    {"1.2.3", "1.3.4", false}, {"1.5.0", "2.0.0", false},
      {"1.2.2", "1.2.3", false},   {"1.2.10", "1.2.9", true}, {"1.2.3.9", "1.2.3.1", true},
      {"1.2.3.1", "1.2.4", false}, {"01.2.3", "1.2.3", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utility::CheckVersion(c.ver1, c.ver2), c.expected) << c.ver1 << " vs " << c.ver2;
  }
}

// At least three plain numbers are required; signs, spaces, empty parts and a number as large as
// 99999999999 are refused.
TEST(UtilityCheckVersion, MalformedAnswersFalse) {
  const char* malformed[] = {"",     "1",      "1.2",    "1.2.",   "a.b.c",           "1.2.x",
                             "1..3", "-1.2.3", " 1.2.3", "1.2.3 ", "99999999999.0.0", "+1.2.3"};
  for (const char* text : malformed) {
    EXPECT_FALSE(Utility::CheckVersion(text, "1.0.0")) << text;
    // Bad text on either side gives false, so false alone doesn't prove that the first version is
    // older.
    EXPECT_FALSE(Utility::CheckVersion("1.0.0", text)) << text;
  }
}

// Only ASCII digits are widened; letters, punctuation and text that is already Japanese stay as
// they are.
TEST(UtilityHankakuNumberToZenkaku, DigitsOnly) {
  EXPECT_EQ(Utility::HankakuNumberToZenkaku("12a3"), "１２a３");
  EXPECT_EQ(Utility::HankakuNumberToZenkaku("0123456789"), "０１２３４５６７８９");
  EXPECT_EQ(Utility::HankakuNumberToZenkaku("あ-x"), "あ-x");
  EXPECT_EQ(Utility::HankakuNumberToZenkaku(""), "");
}

TEST(UtilityMailUrl, PartsAreEscapedSoTheyDecodeUnchanged) {
  // Escaping works on UTF-8 bytes, so one kanji becomes three escapes, %E8%A1%8C. The plus sign
  // must become %2B, since some readers take a bare one for a space.
  EXPECT_EQ(Utility::MailUrl("support@example.com", "a b&c=d", "行1\r\n?#+%"),
            "mailto:support@example.com?subject=a%20b%26c%3Dd"
            "&body=%E8%A1%8C1%0D%0A%3F%23%2B%25");
  // An empty address is accepted and leaves the recipient open.
  EXPECT_EQ(Utility::MailUrl("", "s", "b"), "mailto:?subject=s&body=b");
  // An address cannot smuggle in extra header fields.
  EXPECT_EQ(Utility::MailUrl("a@b.c?bcc=x@y.z", "", ""),
            "mailto:a@b.c%3Fbcc%3Dx@y.z?subject=&body=");
}

}  // namespace
}  // namespace daifugo
