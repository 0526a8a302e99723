/*
 * Checks the help text table, from two parallel lists of keys and texts to a lookup by exact key.
 * Tables come from the constructor, from XML or from the built-in set, and a bad one is refused
 * while loading, before any lookup. The last tests tie the built-in table to the field names of
 * DfRule and Config, so a new option without a help text fails here.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "foundation/HelpTexts.h"
#include "foundation/storage/Config.h"
#include "foundation/storage/XmlRecordWriter.h"
#include "rules/DfRule.h"

namespace daifugo {
namespace {

TEST(HelpTexts, FirstEntryOfADuplicateKeyWins) {
  const HelpTexts texts({"a", "b", "a"}, {"first", "second", "third"});
  EXPECT_EQ(texts.GetText("a"), "first");
  EXPECT_EQ(texts.GetText("b"), "second");
}

TEST(HelpTexts, MissingKeyNamesTheKeyAndComparesExactly) {
  const HelpTexts texts({"kakumei"}, {"x"});
  // A different case, a trailing space and the empty key must all miss, so lookups neither fold
  // case nor trim.
  for (const char* key : {"Kakumei", "kakumei ", "", "nope"}) {
    try {
      texts.GetText(key);
      FAIL() << key;
    } catch (const std::out_of_range& e) {
      EXPECT_EQ(std::string(e.what()), std::string("key not found! key=") + key);
    }
  }
}

TEST(HelpTexts, ListsOfDifferentLengthAreRefusedAtLoad) {
  EXPECT_THROW(HelpTexts({"a", "b"}, {"x"}), std::invalid_argument);
  EXPECT_THROW(HelpTexts::FromXml("<HelpTexts><keys><string>a</string><string>b</string></keys>"
                                  "<texts><string>x</string></texts></HelpTexts>"),
               std::invalid_argument);
}

TEST(HelpTexts, XmlForm) {
  const HelpTexts texts = HelpTexts::FromXml(
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><HelpTexts>"
      "<keys><string>hikitugi</string><string>sound</string></keys>"
      "<texts><string>引継ぎ</string><string>音 &amp; 曲</string></texts></HelpTexts>");
  EXPECT_EQ(texts.GetText("hikitugi"), "引継ぎ");
  EXPECT_EQ(texts.GetText("sound"), "音 & 曲");
}

TEST(HelpTexts, MalformedXmlIsRefused) {
  // In turn: no document, an unclosed root, a root of another name, and keys without a texts list.
  for (const char* xml : {"", "<HelpTexts>", "<Other/>", "<HelpTexts><keys/></HelpTexts>"}) {
    EXPECT_THROW(HelpTexts::FromXml(xml), std::invalid_argument) << xml;
  }
}

TEST(HelpTexts, BuiltInCoversRulesSettingsAndTransferGuide) {
  const HelpTexts& texts = HelpTexts::BuiltIn();
  const std::set<std::string> unique(texts.keys().begin(), texts.keys().end());
  EXPECT_EQ(unique.size(), texts.keys().size());
  // 66 rule options, 11 settings and the one transfer guide make 78; adding an option means
  // raising its count here.
  EXPECT_EQ(texts.keys().size(), 66u + 11u + 1u);
  EXPECT_NE(texts.GetText("hikitugi").find("引継ぎ"), std::string::npos);
  for (const char* key : {"allottedTime", "shuffle", "_999", "voiceChat", "chat2"}) {
    EXPECT_FALSE(texts.GetText(key).empty()) << key;
  }
}

// The field names a record's XML description walks.
struct NameCollector {
  std::vector<std::string> names;
  // Takes any value type and any further arguments, since only the name matters to the walk.
  template <class V, class... Rest>
  void Field(std::string_view name, const V&, Rest&&...) {
    // Copies the view into a string of its own, so the list does not depend on the lifetime of the
    // name passed in.
    names.emplace_back(name);
  }
};

// Every rule option row and every settings row looks its help up by its field name.
TEST(HelpTexts, BuiltInHasATextForEveryRuleOptionAndSetting) {
  const HelpTexts& texts = HelpTexts::BuiltIn();
  for (const DfRuleField& field : DfRule::Fields()) {
    EXPECT_NO_THROW(texts.GetText(field.name)) << field.name;
  }
  NameCollector collector;
  const Config defaults;
  Config::XmlFields(defaults, collector);
  // Guards the loop below, which would pass without checking anything if the walk reported no
  // fields.
  EXPECT_EQ(collector.names.size(), 11u);
  for (const std::string& name : collector.names) {
    EXPECT_NO_THROW(texts.GetText(name)) << name;
  }
}

}  // namespace
}  // namespace daifugo
