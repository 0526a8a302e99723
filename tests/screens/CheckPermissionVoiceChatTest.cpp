// The microphone check of the voice-chat option: each path of the check, with the stand-in
// permission plug-in's settings.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Object.h"
#include "engine/sdk/PermissionClass.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/FoundationTemplates.h"
#include "foundation/ui/TemplateCache.h"
#include "screens/CheckPermissionVoiceChat.h"
#include "server/DataFolderScope.h"
#include "server/UiScene.h"

namespace daifugo {
namespace {

using engine::sdk::PermissionClass;

// Runs the microphone check behind the voice-chat option and watches two results: the values
// handed to setParam, collected in applied_, and the text of the scene's dialog. The settings of
// PermissionClass are static, so they are reset before and after each test, and a test makes its
// own settings before it calls the check. Where a permission has to be asked for, the check
// answers false first and the outcome shows after some frames have run.
class CheckPermissionVoiceChatTest : public ::testing::Test {
 protected:
  CheckPermissionVoiceChatTest() {
    PermissionClass::Reset();
    PermissionClass::SetMicrophonePresent(true);
    FoundationTemplates::EnsureRegistered();
    engine::Object* controller = engine::Object::Create("Controller");
    controller->SetTag("GameController");
    check_ = controller->AddComponent<CheckPermissionVoiceChat>();
    check_->setParam = [this](int value) { applied_.push_back(value); };
  }
  ~CheckPermissionVoiceChatTest() override { PermissionClass::Reset(); }

  // A closed dialog reads as the empty string, so text left in a closed window is not taken for a
  // message on show.
  std::string DialogText() {
    Dialog* d = TemplateCache::OfScene()->Get<Dialog>();
    return d->isOpen() ? d->messageLabel->text() : std::string();
  }

  testing::DataFolderScope folder_;
  testing::UiScene scene_;
  CheckPermissionVoiceChat* check_ = nullptr;
  std::vector<int> applied_;
};

TEST_F(CheckPermissionVoiceChatTest, OffAndAGrantedMicrophonePassAtOnce) {
  PermissionClass::SetGrantedAtStart(PermissionClass::kMicrophone, true);
  EXPECT_TRUE(check_->CheckParamVoiceChat(0));
  EXPECT_TRUE(check_->CheckParamVoiceChat(1));
  EXPECT_TRUE(check_->CheckParamVoiceChat(2));
  EXPECT_EQ(PermissionClass::requestCount(), 0);
}

TEST_F(CheckPermissionVoiceChatTest, AMissingPermissionIsAskedForAndAGrantAppliesTheValue) {
  PermissionClass::SetGrantedAtStart(PermissionClass::kMicrophone, false);
  PermissionClass::SetUserGrants(PermissionClass::kMicrophone, true);
  // False means "not yet": the caller must leave its value alone. The grant arrives in the frames
  // below, and setParam then gets the same 1 that was asked for.
  EXPECT_FALSE(check_->AsValueCheck()(1));
  EXPECT_TRUE(applied_.empty());
  scene_.Frames(3);
  EXPECT_EQ(applied_, std::vector<int>{1});
  EXPECT_EQ(PermissionClass::requestCount(), 1);
}

TEST_F(CheckPermissionVoiceChatTest, ARefusalExplainsHowToAllowTheMicrophone) {
  PermissionClass::SetGrantedAtStart(PermissionClass::kMicrophone, false);
  PermissionClass::SetUserGrants(PermissionClass::kMicrophone, false);
  EXPECT_FALSE(check_->CheckParamVoiceChat(2));
  scene_.Frames(3);
  EXPECT_TRUE(applied_.empty());
  EXPECT_EQ(DialogText(), CheckPermissionVoiceChat::kRefusedMessage);
}

TEST_F(CheckPermissionVoiceChatTest, WithoutRunTimePermissionsItTellsAndGoesOn) {
  PermissionClass::SetRuntimePermissions(false);
  // The answer is true although a message is shown: on such a device the notice does not block the
  // option.
  EXPECT_TRUE(check_->CheckParamVoiceChat(1));
  EXPECT_EQ(DialogText(), CheckPermissionVoiceChat::kNoRuntimeMessage);
}

}  // namespace
}  // namespace daifugo
