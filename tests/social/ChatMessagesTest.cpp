// The chat phrase lists: brought into line with the server's list, the sent phrase moved to
// the top, the file, and the server's phrases in their order.
#include <gtest/gtest.h>

#include <fstream>

#include "SocialFixture.h"
#include "foundation/storage/SaveManager.h"
#include "rules/ArrayUtil.h"
#include "social/ChatMessages.h"

namespace daifugo {
namespace {

using Texts = std::vector<std::string>;
using engine::net::wire::ProtocolValue;

// Checks how ChatMessages keeps two lists, the user's palette and the defaults, in step with the
// phrases in a status answer. This helper builds such an answer with falling keys, "100", "99",
// "98", so a list sorted by key would come out reversed and fail. The fixture works on the shared
// instance and a temporary data folder, and Status() plays one answer through parsing and Init().
// The last test gets its phrases from a real server instead.
MessagePackData Phrases(const Texts& texts) {
  ProtocolValue map = ProtocolValue::MakeMap();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    map.Set(std::to_string(100 - i), ProtocolValue::Raw(texts[i]));
  }
  MessagePackData answer;
  answer.SetValue("chat_messages", std::move(map));
  return answer;
}

class ChatMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::DataFolder::SetPath(folder_.path());
    // The instance is shared by all tests, so lists left by an earlier one are emptied first.
    chat().messages.clear();
    chat().messagesDefault.clear();
    chat().messagesServer.clear();
  }
  static ChatMessages& chat() { return ChatMessages::instance(); }
  // Parsing comes first, since Init() brings the lists into line with the phrases just parsed.
  void Status(const Texts& server) {
    chat().ParseResponseDefaultMessages(Phrases(server));
    chat().Init();
  }
  testing::TempFolder folder_;
};

TEST_F(ChatMessagesTest, TheListsFollowTheServersPhrases) {
  Status({"A", "B", "C"});
  EXPECT_EQ(chat().messagesDefault, (Texts{"A", "B", "C"}));
  EXPECT_EQ(chat().messages, (Texts{"A", "B", "C"}));
  EXPECT_FALSE(SaveManager::Exists(ChatMessages::LABEL));
  // Without a file the next status would start over from the server's list; the palette
  // survives once it was written (as after any change).
  chat().Save();

  Status({"A", "C", "D"});
  EXPECT_EQ(chat().messagesDefault, (Texts{"A", "C", "D"}));
  // B stays although the server dropped it, and D is not taken in: the palette already holds three
  // texts, as many as the answer.
  EXPECT_EQ(chat().messages, (Texts{"A", "B", "C"}));

  Status({"A", "C", "D", "E"});
  EXPECT_EQ(chat().messagesDefault, (Texts{"A", "C", "D", "E"}));
  // Four phrases leave one place free. E, new in this answer, gets it; D, passed over last time,
  // does not.
  EXPECT_EQ(chat().messages, (Texts{"A", "B", "C", "E"}));
}

TEST_F(ChatMessagesTest, ASentPhraseMovesToTheTop) {
  // A phrase new to a palette that is not empty goes on top and pushes the last one out, so three
  // stay three. The defaults only reorder: B moves up in both lists, D enters the palette but
  // merely moves within the defaults, and X leaves them as they are. An empty palette grows to
  // one.
  const struct {
    Texts palette, defaults;
    std::string sent;
    Texts palette_after, defaults_after;
  } cases[] = {
      {{"A", "B", "C"}, {"A", "B", "C"}, "X", {"X", "A", "B"}, {"A", "B", "C"}},
      {{"X", "A", "B"}, {"A", "B", "C"}, "B", {"B", "X", "A"}, {"B", "A", "C"}},
      {{"A", "B", "C"}, {"A", "C", "D"}, "D", {"D", "A", "B"}, {"D", "A", "C"}},
      {{"A", "B"}, {"A", "B"}, "A", {"A", "B"}, {"A", "B"}},
      {{}, {}, "X", {"X"}, {}},
  };
  for (const auto& c : cases) {
    chat().messages = c.palette;
    chat().messagesDefault = c.defaults;
    chat().InsertTop(c.sent);
    EXPECT_EQ(chat().messages, c.palette_after) << c.sent;
    EXPECT_EQ(chat().messagesDefault, c.defaults_after) << c.sent;
  }
}

TEST_F(ChatMessagesTest, TheFileHoldsPaletteThenDefaultsAndAResetDropsEdits) {
  Status({"A", "B"});
  // Writes the file by itself, as the check below finds it without a call to Save().
  chat().InsertTop("X");
  BinaryWriter expected;
  ArrayUtil::Write(expected, Texts{"X", "A"});
  ArrayUtil::Write(expected, Texts{"A", "B"});
  EXPECT_EQ(SaveManager::Load(ChatMessages::LABEL), expected.bytes());
  // Only the memory is emptied, so the edited palette can come back from nowhere but the file.
  chat().messages.clear();
  Status({"A", "B"});
  EXPECT_EQ(chat().messages, (Texts{"X", "A"}));
  chat().Reset();
  EXPECT_EQ(chat().messages, (Texts{"A", "B"}));
  chat().Clear();
  EXPECT_FALSE(SaveManager::Exists(ChatMessages::LABEL));
}

class ChatPhrasesServerTest : public testing::SocialFixture {
 protected:
  // The phrase file and its config line are in place before the base SetUp runs.
  void SetUp() override {
    const std::filesystem::path file = folder_.path() / "phrases.txt";
    // The empty line must be skipped and the carriage return removed, while the space inside the
    // last phrase stays.
    std::ofstream(file) << "いいね\n\nまたね\r\nZ first?\n";
    config_ += "chat_phrases = " + file.string() + "\n";
    SocialFixture::SetUp();
  }
};

TEST_F(ChatPhrasesServerTest, TheStatusAnswerBringsThePhrasesInFileOrder) {
  SignIn("device-phrases");
  EXPECT_EQ(ChatMessages::instance().messagesServer, (Texts{"いいね", "またね", "Z first?"}));
  EXPECT_EQ(ChatMessages::instance().messages, (Texts{"いいね", "またね", "Z first?"}));
}

}  // namespace
}  // namespace daifugo
