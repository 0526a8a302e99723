// Record files and push payloads come from disk and from outside: random and cut-short input
// must end in the readers' documented errors, never a crash.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

#include "foundation/FlatJson.h"
#include "foundation/HelpTexts.h"
#include "foundation/storage/Config.h"
#include "foundation/storage/XmlRecordReader.h"
#include "foundation/storage/XmlRecordWriter.h"

namespace daifugo {
namespace {

// Returns three sorts of input: every prefix of the valid text, from empty to whole; count copies
// with one to four bytes overwritten; and count / 4 pieces of pure noise up to 63 bytes long. A
// count of 2000 gives 500 noise texts.
std::vector<std::string> Mutations(const std::string& valid, int count) {
  // The fixed seed gives the same inputs on every run, so a failure can be repeated.
  std::mt19937 random(12345);
  std::vector<std::string> out;
  for (std::size_t cut = 0; cut <= valid.size(); ++cut) out.push_back(valid.substr(0, cut));
  for (int i = 0; i < count; ++i) {
    std::string text = valid;
    const int edits = 1 + static_cast<int>(random() % 4);
    // The check for empty text also keeps the remainder below from dividing by zero.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      text[random() % text.size()] = static_cast<char>(random() % 256);
    }
    out.push_back(text);
  }
  for (int i = 0; i < count / 4; ++i) {
    std::string noise(random() % 64, '\0');
    for (char& c : noise) c = static_cast<char>(random() % 256);
    out.push_back(noise);
  }
  return out;
}

TEST(ReaderRobustness, ConfigXml) {
  const std::string valid = XmlRecordWriter::ToXml(Config());
  for (const std::string& text : Mutations(valid, 2000)) {
    // A new record for each text, so that nothing half read from one input carries over into the
    // next.
    Config config;
    // Only std::invalid_argument is accepted. Any other exception leaves the test body and fails
    // it.
    try {
      XmlRecordReader::FromXml(text, config);
    } catch (const std::invalid_argument&) {
    }
  }
}

TEST(ReaderRobustness, FlatJson) {
  const std::string valid =
      FlatJson::Write({{"game_id", "1"}, {"title", "招待\"\\"}, {"text", "\u3042\n"}});
  // There is no try here: Read must cope with every input without throwing.
  for (const std::string& text : Mutations(valid, 2000)) (void)FlatJson::Read(text);
}

TEST(ReaderRobustness, HelpTextsXml) {
  const std::string valid =
      "<HelpTexts><keys><string>a</string></keys><texts><string>b</string></texts></HelpTexts>";
  for (const std::string& text : Mutations(valid, 1000)) {
    try {
      (void)HelpTexts::FromXml(text);
    } catch (const std::invalid_argument&) {
    }
  }
}

}  // namespace
}  // namespace daifugo
