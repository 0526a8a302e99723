/*
 * Checks how the settings record is kept as XML and how its values decide on chat, voice chat and
 * advert sound. The storage cases use a temporary data folder and a log capture, go through
 * SaveManager, and compare the loaded fields or the raw elements of the file. The rule cases set
 * up a Config in memory, and the forms without an argument follow the lobby mode that a
 * LobbyModeOnline provides. The last case works on the process-wide instance, so it has to undo
 * its change.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>
#include <utility>
#include <vector>

#include "LobbyModeOnline.h"
#include "LogCapture.h"
#include "TempDataFolder.h"
#include "foundation/storage/Config.h"

namespace daifugo {
namespace {

using testing::LobbyModeOnline;
using testing::LogCapture;
using testing::TempDataFolder;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// The record's elements in document order.
Pairs Elements(const std::string& xml) {
  pugi::xml_document doc;
  // These are EXPECT checks because the ASSERT forms return without a value and cannot be used in
  // a function that returns one.
  EXPECT_TRUE(doc.load_string(xml.c_str()));
  EXPECT_STREQ(doc.document_element().name(), "Config");
  Pairs out;
  for (const auto& child : doc.document_element().children()) {
    out.emplace_back(child.name(), child.text().get());
  }
  return out;
}

// Compared as an ordered list, so an element that is added, renamed or moved fails the test as
// surely as a wrong value. Enumerators are stored by name and a whole float such as 1 without a
// decimal point.
const Pairs kDefaultElements = {
    {"sound", "true"},      {"soundBgm", "1"},        {"soundSe", "1"},
    {"vibration", "true"},  {"autoPass", "false"},    {"chat2", "ON_Friend"},
    {"tefudaOpen", "true"}, {"banner", "true"},       {"pushNotification", "true"},
    {"voiceChat", "OFF"},   {"voiceChatVolume", "1"},
};

class ConfigTest : public ::testing::Test {
 protected:
  TempDataFolder folder;
  LogCapture log;
};

// Loading is enough to create the file: it is read back here without any call to save.
TEST_F(ConfigTest, FreshInstallationWritesTheDefaultsAtOnce) {
  const auto config = SaveManager::LoadXml<Config>();
  EXPECT_EQ(config->chat2, Config::EnumChat::ON_Friend);
  EXPECT_EQ(config->voiceChat, Config::EnumVoiceChat::OFF);
  EXPECT_TRUE(config->banner);
  EXPECT_TRUE(config->pushNotification);
  EXPECT_TRUE(config->IsEnableChat(true));
  EXPECT_FALSE(config->IsEnableChat(false));
  EXPECT_EQ(Elements(folder.ReadText("Config")), kDefaultElements);
  EXPECT_EQ(log.Count(engine::LogType::Exception), 0);
}

// The values 0.25 and 0.5 are exact in binary but 0.1 is not, so soundSe is the one that tests the
// digits written. Vibration is left alone to show that an unchanged default survives the round
// trip too.
TEST_F(ConfigTest, SaveAndReload) {
  Config changed;
  changed.sound = false;
  changed.soundBgm = 0.25f;
  changed.soundSe = 0.1f;
  changed.autoPass = true;
  changed.chat2 = Config::EnumChat::OFF;
  changed.voiceChat = Config::EnumVoiceChat::Mute;
  changed.voiceChatVolume = 0.5f;
  SaveManager::SaveXml(changed);

  const auto loaded = SaveManager::LoadXml<Config>();
  EXPECT_FALSE(loaded->sound);
  EXPECT_EQ(loaded->soundBgm, 0.25f);
  EXPECT_EQ(loaded->soundSe, 0.1f);  // the shortest text still reads back the same float
  EXPECT_TRUE(loaded->autoPass);
  EXPECT_EQ(loaded->chat2, Config::EnumChat::OFF);
  EXPECT_EQ(loaded->voiceChat, Config::EnumVoiceChat::Mute);
  EXPECT_EQ(loaded->voiceChatVolume, 0.5f);
  EXPECT_TRUE(loaded->vibration);
}

// Three things must pass without a logged exception: blanks around a number, an element with no
// matching field, and a missing field such as voiceChatVolume, which stays at 1.
TEST_F(ConfigTest, OlderFileLackingAFieldKeepsItsDefaultAndUnknownElementsAreIgnored) {
  folder.WriteText("Config",
                   "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                   "<Config xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
                   "<sound>false</sound><soundBgm> 0.5 </soundBgm><chat2>ON</chat2>"
                   "<retired>7</retired></Config>");
  const auto config = SaveManager::LoadXml<Config>();
  EXPECT_FALSE(config->sound);
  EXPECT_EQ(config->soundBgm, 0.5f);
  EXPECT_EQ(config->chat2, Config::EnumChat::ON);
  EXPECT_EQ(config->voiceChatVolume, 1.0f);
  EXPECT_TRUE(config->tefudaOpen);
  EXPECT_EQ(log.Count(engine::LogType::Exception), 0);
}

// One bad value discards the whole record, not just its own field. Each text must give the
// defaults, log exactly one exception and leave a valid default file behind, whether the XML is
// broken, the root is wrong, or a value such as "yes", "1,5" or "NaN" does not parse.
TEST_F(ConfigTest, UnreadableFileFallsBackToDefaultsLogsAndIsRewritten) {
  const char* damaged[] = {
      "",
      "<Config><sound>true</sound>",
      "<Other/>",
      "<Config><sound>yes</sound></Config>",
      "<Config><chat2>Friends</chat2></Config>",
      "<Config><soundBgm>1,5</soundBgm></Config>",
      "<Config><soundSe>NaN</soundSe></Config>",
      "<Config><voiceChatVolume>INF</voiceChatVolume></Config>",
      "\xFF\xFE\x00<",
  };
  for (const char* text : damaged) {
    folder.WriteText("Config", text);
    // The capture keeps counting through the loop, so each round compares with the count taken
    // just before its load.
    const int before = log.Count(engine::LogType::Exception);
    const auto config = SaveManager::LoadXml<Config>();
    EXPECT_TRUE(config->sound) << text;
    EXPECT_EQ(config->soundBgm, 1.0f) << text;
    EXPECT_EQ(config->chat2, Config::EnumChat::ON_Friend) << text;
    EXPECT_EQ(log.Count(engine::LogType::Exception), before + 1) << text;
    EXPECT_EQ(Elements(folder.ReadText("Config")), kDefaultElements) << text;
  }
}

// The full table: ON allows chat in any lobby, OFF in none, and ON_Friend only when the argument
// is true.
TEST(ConfigRules, ChatByLobbyMode) {
  struct Case {
    Config::EnumChat chat2;
    bool friendsLobby;
    bool expected;
  };
  const Case cases[] = {
      {Config::EnumChat::ON_Friend, true, true}, {Config::EnumChat::ON_Friend, false, false},
      {Config::EnumChat::ON, true, true},        {Config::EnumChat::ON, false, true},
      {Config::EnumChat::OFF, true, false},      {Config::EnumChat::OFF, false, false},
  };
  for (const Case& c : cases) {
    Config config;
    config.chat2 = c.chat2;
    EXPECT_EQ(config.IsEnableChat(c.friendsLobby), c.expected)
        << static_cast<int>(c.chat2) << " " << c.friendsLobby;
  }
}

// Mute still counts as enabled when the argument is true, while OFF refuses even then. Adverts are
// muted by either of two conditions, a music volume of 0 or the main sound switch being off.
TEST(ConfigRules, VoiceChatAndMutedAdverts) {
  Config config;
  config.voiceChat = Config::EnumVoiceChat::Mute;
  EXPECT_FALSE(config.IsEnableVoiceChat(false));
  EXPECT_TRUE(config.IsEnableVoiceChat(true));
  config.voiceChat = Config::EnumVoiceChat::OFF;
  EXPECT_FALSE(config.IsEnableVoiceChat(true));

  EXPECT_FALSE(config.IsMuteAdMove());
  config.soundBgm = 0;
  EXPECT_TRUE(config.IsMuteAdMove());
  // The volume is raised above zero again so that only the sound switch can cause the muting
  // checked next.
  config.soundBgm = 0.01f;
  config.sound = false;
  EXPECT_TRUE(config.IsMuteAdMove());
}

// The chat setting stays at its default ON_Friend, so the answer depends on the mode alone.
// Password separates the two rules: it counts as a friends lobby for text chat but not for voice
// chat.
TEST(ConfigRules, OnlinePlaysLobbyModeDecidesTheModeForTheShortForms) {
  Config config;
  config.voiceChat = Config::EnumVoiceChat::ON;
  EXPECT_FALSE(config.IsEnableChat());  // no online play: outside any friends room
  EXPECT_FALSE(config.IsEnableVoiceChat());
  struct Case {
    services::LobbyMode mode;
    bool chat;
    bool voiceChat;
  };
  const Case cases[] = {{services::LobbyMode::Zenkoku, false, false},
                        {services::LobbyMode::Friends, true, true},
                        {services::LobbyMode::Password, true, false}};
  for (const Case& c : cases) {
    LobbyModeOnline online(c.mode);
    EXPECT_EQ(config.IsEnableChat(), c.chat) << static_cast<int>(c.mode);
    EXPECT_EQ(config.IsEnableVoiceChat(), c.voiceChat) << static_cast<int>(c.mode);
  }
}

// The process-wide record: Clear removes the file, Save writes the values in memory back.
TEST_F(ConfigTest, ClearThenSaveWritesTheRecordInMemory) {
  Config& config = Config::instance();
  // The instance is one shared object, so changes made through this reference are what
  // Config::Save writes.
  EXPECT_EQ(&config, &Config::instance());
  config.autoPass = true;
  Config::Save();
  Config::Clear();
  EXPECT_FALSE(SaveManager::Exists("Config"));
  // Clear touches the file only. The value in memory stays true, and the next save brings it back
  // to disk.
  EXPECT_TRUE(config.autoPass);
  Config::Save();
  EXPECT_TRUE(SaveManager::LoadXml<Config>()->autoPass);
  // The instance outlives this test, so the default is restored for whatever runs later in the
  // process.
  config.autoPass = false;
  Config::Save();
}

}  // namespace
}  // namespace daifugo
