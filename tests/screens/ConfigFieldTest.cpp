// Option rows bound by name to the settings record: the no-op on an equal value, the veto,
// the parent's look on its children, the index conventions and the slider's start value.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/Object.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTestDriver.h"
#include "foundation/storage/Config.h"
#include "screens/config/ButtonConfig.h"
#include "screens/config/ConfigFieldBool.h"
#include "screens/config/ConfigFieldPopup.h"
#include "screens/config/ConfigFieldSlider.h"
#include "screens/config/ConfigReflectionParam.h"
#include "screens/config/ConfigRowBuild.h"
#include "screens/rules/RuleFieldDropdown.h"
#include "server/DataFolderScope.h"
#include "server/UiScene.h"

namespace daifugo {
namespace {

// Builds option rows under the scene's UI root and checks how they read and write the settings
// record by field name. A press, a chosen entry, a moved slider or SetParam ends in
// Config::instance(), and onChangeParam reports the changes that were applied. The record is
// shared by the whole process, so it goes back to its defaults before and after each test.
// Handlers are attached before the first frame, so a write made while a row starts up would be
// counted too.
class ConfigFieldTest : public ::testing::Test {
 protected:
  void SetUp() override { Config::instance() = Config(); }
  void TearDown() override { Config::instance() = Config(); }
  Config& config() { return Config::instance(); }

  testing::DataFolderScope folder_;
  testing::UiScene scene_;
};

TEST_F(ConfigFieldTest, EveryStoredSettingResolvesByNameAndUnknownNamesAreRefused) {
  for (const char* name :
       {"sound", "soundBgm", "soundSe", "vibration", "autoPass", "chat2", "tefudaOpen", "banner",
        "pushNotification", "voiceChat", "voiceChatVolume"}) {
    EXPECT_TRUE(ConfigReflectionParam::Has(name)) << name;
  }
  // Names are matched by case: "sound" is a setting and "Sound" is not. Has answers false for an
  // unknown name, while the constructor throws.
  EXPECT_FALSE(ConfigReflectionParam::Has("Sound"));
  EXPECT_THROW(ConfigReflectionParam(config(), "nosuch"), std::invalid_argument);
  ConfigReflectionParam chat(config(), "chat2");
  // An enum setting travels as a 32-bit integer: Set(0) stores EnumChat::OFF in the record and Get
  // hands back the integer 0, not the enum.
  chat.Set(std::int32_t{0});
  EXPECT_EQ(config().chat2, Config::EnumChat::OFF);
  EXPECT_EQ(std::get<std::int32_t>(chat.Get()), 0);
}

TEST_F(ConfigFieldTest, EqualValueChangesNothingAndTheVetoKeepsTheValue) {
  ConfigFieldBool* row = ConfigRowBuild::Bool(*scene_.uiRootObject, "vibration", 0, 1);
  int changes = 0;
  row->onChangeParam += [&] { ++changes; };
  scene_.Frames(1);

  struct Case {
    const char* name;
    bool veto;
    bool press;
    bool expected;
    int changes;
  };
  // The rows are steps of one sequence, so their order matters: each starts from the value the
  // step before left, and changes is a running total. Vibration starts on, so On adds nothing (0),
  // Off counts (1), Off again does not (1), a vetoed On leaves it off (1), and the last On counts
  // (2).
  const Case cases[] = {
      {"On on a row already on", false, true, true, 0},
      {"Off applies", false, false, false, 1},
      {"Off again is a no-op", false, false, false, 1},
      {"a veto keeps the value", true, true, false, 1},
      {"On without the veto", false, true, true, 2},
  };
  for (const Case& c : cases) {
    // An empty function stands for "no veto", so the row has to test checkParam before it calls
    // it. It is set anew in each step, which also removes the veto of the step before.
    row->checkParam = c.veto ? [](const ConfigValue&) { return false; }
                             : std::function<bool(const ConfigValue&)>();
    ASSERT_TRUE(scene_.driver->PressButton(c.press ? "UIRoot/Row_vibration/On"
                                                   : "UIRoot/Row_vibration/Off"))
        << c.name;
    scene_.Frames(1);
    EXPECT_EQ(config().vibration, c.expected) << c.name;
    EXPECT_EQ(changes, c.changes) << c.name;
    // The two buttons mirror the stored value and not the last press: after the vetoed On, the Off
    // button is still the enabled one.
    EXPECT_EQ(row->buttonOn->isEnable(), c.expected) << c.name;
    EXPECT_EQ(row->buttonOff->isEnable(), !c.expected) << c.name;
  }
}

TEST_F(ConfigFieldTest, AChildOfARowThatIsOffLooksDisabledWhateverItsValue) {
  ConfigFieldBool* sound = ConfigRowBuild::Bool(*scene_.uiRootObject, "sound", 0, 1);
  ConfigFieldSlider* bgm = ConfigRowBuild::Slider(*scene_.uiRootObject, "soundBgm", -80, 1);
  sound->children = {bgm};
  scene_.Frames(1);
  EXPECT_TRUE(bgm->title->isEnable());
  sound->SetParam(false);
  // The child is redrawn by the parent's SetParam itself; no frame runs between the call and this
  // check.
  EXPECT_FALSE(bgm->title->isEnable());
  EXPECT_EQ(config().soundBgm, 1.0f);  // the child keeps its value
  EXPECT_EQ(bgm->title->backSpriteName(), "rule_button_noSelect");
  sound->SetParam(true);
  EXPECT_TRUE(bgm->title->isEnable());
  // A volume of 0 gives the disabled look as well, even though the parent row is on.
  bgm->SetParam(0.0f);
  EXPECT_FALSE(bgm->title->isEnable());
}

TEST_F(ConfigFieldTest, IndexConventionsAndTheirErrors) {
  ConfigFieldPopup* chat =
      ConfigRowBuild::Popup(*scene_.uiRootObject, "chat2", ConfigRowBuild::ItemsOf("chat2"), 0, 1);
  ConfigFieldBool* push = ConfigRowBuild::Bool(*scene_.uiRootObject, "pushNotification", -80, 1);
  ConfigFieldSlider* volume =
      ConfigRowBuild::Slider(*scene_.uiRootObject, "voiceChatVolume", -160, 1);
  EXPECT_EQ(chat->paramType(), ConfigField::ParamType::Int);
  EXPECT_EQ(push->paramType(), ConfigField::ParamType::Bool);
  EXPECT_EQ(volume->paramType(), ConfigField::ParamType::Float);
  // The index of a switch is its place in the row, not the usual number of a bool: On is 0 and Off
  // is 1, in both directions. Popup rows use the integer value itself, so 2 stays 2.
  EXPECT_EQ(push->Obj2Int(true), 0);
  EXPECT_EQ(push->Obj2Int(false), 1);
  EXPECT_EQ(std::get<bool>(push->Int2Obj(0)), true);
  EXPECT_EQ(std::get<bool>(push->Int2Obj(1)), false);
  EXPECT_EQ(chat->Obj2Int(std::int32_t{2}), 2);
  EXPECT_EQ(std::get<std::int32_t>(chat->Int2Obj(1)), 1);
  try {
    // Written as try and catch because the text of the error is checked too, which EXPECT_THROW
    // does not do. If nothing is thrown, ADD_FAILURE makes the test fail.
    volume->Obj2Int(0.5f);
    ADD_FAILURE() << "a volume has no index";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "paramType=Float");
  }
  EXPECT_THROW(volume->Int2Obj(0), std::logic_error);
}

TEST_F(ConfigFieldTest, ThePopupAppliesTheChosenIndexAndShowsItsCaption) {
  ConfigFieldPopup* chat =
      ConfigRowBuild::Popup(*scene_.uiRootObject, "chat2", ConfigRowBuild::ItemsOf("chat2"), 0, 1);
  int changes = 0;
  chat->onChangeParam += [&] { ++changes; };
  scene_.Frames(1);
  ASSERT_TRUE(scene_.driver->PressButton("UIRoot/Row_chat2/PopupList/ButtonOpen"));
  scene_.Frames(20);
  ASSERT_TRUE(chat->dropdown->isOpen());
  // With the record at its defaults the cursor opens on 2, so choosing 1 is a real change and is
  // counted once.
  EXPECT_EQ(chat->dropdown->cursor(), 2);
  ASSERT_TRUE(chat->dropdown->Choose(1));
  scene_.Frames(20);
  EXPECT_EQ(config().chat2, Config::EnumChat::ON);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(engine::ui::UiTestDriver::ReadLabel("UIRoot/Row_chat2/PopupList/ButtonOpen/Text"),
            "オン");
}

TEST_F(ConfigFieldTest, TheSliderShowsTheValueAndDoesNotWriteItBack) {
  // Stored before the row is built, so the slider has to take its start value from the record.
  config().soundSe = 0.25f;
  ConfigFieldSlider* se = ConfigRowBuild::Slider(*scene_.uiRootObject, "soundSe", 0, 1);
  int changes = 0;
  se->onChangeParam += [&] { ++changes; };
  scene_.Frames(1);
  EXPECT_TRUE(se->initialized);
  EXPECT_FLOAT_EQ(se->slider->value(), 0.25f);
  // Showing the start value moves the slider, and that must not come back as a change made by the
  // player. The move to 0.75 below is written at once and is the first to count.
  EXPECT_EQ(changes, 0);
  se->slider->SetValue(0.75f);
  EXPECT_FLOAT_EQ(config().soundSe, 0.75f);
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace daifugo
