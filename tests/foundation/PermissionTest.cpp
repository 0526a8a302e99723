/*
 * Follows a permission request from PermissionManager through its plugin to a simulated system
 * dialog, and back to the callback. The answer arrives as a message to the listener object on a
 * later frame, so tests run frames between asking and checking. PermissionClass holds the
 * simulated device as static state, which the fixture resets around each test. Tests set its
 * switches before they ask.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "PlatformFixture.h"
#include "engine/Object.h"
#include "foundation/platform/PermissionManager.h"

namespace daifugo {
namespace {

using engine::sdk::PermissionClass;
using Permission = PermissionManager::Permission;

class PermissionTest : public testing::PlatformTest {};

TEST(PermissionPlugin, AnswerIsTrueInAnyLetterCaseAndNothingElse) {
  struct Case {
    const char* text;
    bool granted;
  };
  // Blanks around the word are trimmed and case is ignored, but a blank inside it, a longer word
  // or a 1 counts as a refusal.
  const Case cases[] = {{"true", true},   {"True", true},  {" TRUE\n", true}, {"false", false},
                        {"yes", false},   {"", false},     {"1", false},      {"truee", false},
                        {"t rue", false}, {"False", false}};
  for (const Case& c : cases) EXPECT_EQ(PermissionPlugin::ParseAnswer(c.text), c.granted) << c.text;
}

TEST(PermissionPlugin, PermissionIds) {
  EXPECT_EQ(PermissionPlugin::GetPermissinString(Permission::Camera), "android.permission.CAMERA");
  EXPECT_EQ(PermissionPlugin::GetPermissinString(Permission::Microphone),
            "android.permission.RECORD_AUDIO");
  try {
    // A value outside the enum must throw with its number in the message, not yield an empty id.
    PermissionPlugin::GetPermissinString(static_cast<Permission>(5));
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "permission=5");
  }
}

TEST_F(PermissionTest, ManagerCarriesThePluginAndIsTheListener) {
  PermissionManager* manager = PermissionManager::instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->object().name(), "PermissionManager");
  EXPECT_EQ(manager->plugin(), manager->object().GetComponent<PermissionPlugin>());
  // Answers are delivered by object name, so this has to match the name of the manager's object.
  EXPECT_EQ(PermissionClass::listenerName(), "PermissionManager");
  EXPECT_TRUE(PermissionManager::CheckOsVersion());
  PermissionClass::SetRuntimePermissions(false);
  EXPECT_FALSE(PermissionManager::CheckOsVersion());
}

TEST_F(PermissionTest, CheckPermissionOfAListStopsAtTheFirstMissing) {
  // An empty list has nothing missing and passes.
  EXPECT_TRUE(PermissionManager::CheckPermission({}));
  const std::vector<Permission> both = {Permission::Camera, Permission::Microphone};
  EXPECT_TRUE(PermissionManager::CheckPermission(both));
  PermissionClass::SetMicrophonePresent(false);  // no capture device
  EXPECT_FALSE(PermissionManager::CheckPermission(both));
  // The missing microphone does not affect a list that asks for the camera alone.
  EXPECT_TRUE(PermissionManager::CheckPermission(std::vector{Permission::Camera}));
}

TEST_F(PermissionTest, RequestAnswerIsRoutedToTheListenerNextFrame) {
  PermissionClass::SetGrantedAtStart(PermissionClass::kMicrophone, false);
  // Two switches: the permission is missing at first, and the user will refuse it when asked.
  PermissionClass::SetUserGrants(PermissionClass::kMicrophone, false);
  std::vector<bool> answers;
  PermissionManager::RequestPermission(Permission::Microphone,
                                       [&](bool granted) { answers.push_back(granted); });
  EXPECT_TRUE(answers.empty());  // the answer is a message, not a return value
  app->RunFrame();
  EXPECT_EQ(answers, std::vector<bool>{false});
  // A further frame shows that the callback is cleared after use.
  app->RunFrame();
  EXPECT_EQ(answers.size(), 1u);  // once
}

TEST_F(PermissionTest, ASecondRequestReplacesTheFirstCallback) {
  int first = 0;
  int second = 0;
  PermissionManager::RequestPermission(Permission::Camera, [&](bool) { ++first; });
  // There is room for one pending callback, and both requests are answered. The first answer goes
  // to the second callback.
  PermissionManager::RequestPermission(Permission::Camera, [&](bool) { ++second; });
  app->RunFrames(2);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);  // the second answer finds no pending callback
}

TEST_F(PermissionTest, RequestIfWithEverythingGrantedEndsInItsFirstStep) {
  engine::Task task =
      PermissionManager::RequestPermissionIf({Permission::Camera, Permission::Microphone});
  // The task runs up to its first wait as soon as it is created, so with nothing to ask for it is
  // done without a frame.
  EXPECT_TRUE(task.isDone());
  EXPECT_EQ(PermissionClass::requestCount(), 0);
}

TEST_F(PermissionTest, RequestIfWaitsForEachAnswerAndGoesOnAfterARefusal) {
  for (const auto id : {PermissionClass::kCamera, PermissionClass::kMicrophone}) {
    PermissionClass::SetGrantedAtStart(id, false);
    PermissionClass::SetUserGrants(id, false);
  }
  engine::Task task =
      PermissionManager::RequestPermissionIf({Permission::Camera, Permission::Microphone});
  EXPECT_FALSE(task.isDone());
  // Requests go out one at a time: the microphone is not asked for until the camera's answer is
  // in, as one pending callback is all there is.
  EXPECT_EQ(PermissionClass::requestCount(), 1);
  // The limit of ten frames turns an answer that never comes into a failed check instead of an
  // endless loop.
  for (int i = 0; i < 10 && !task.isDone(); ++i) app->RunFrame();
  EXPECT_TRUE(task.isDone());
  EXPECT_EQ(PermissionClass::requestCount(), 2);  // the refusal did not stop it
  EXPECT_FALSE(PermissionManager::CheckPermission(std::vector{Permission::Microphone}));
}

TEST_F(PermissionTest, RequestIfGrantedByTheUser) {
  // The camera is granted by default, so one request is sent, and the simulated user agrees by
  // default.
  PermissionClass::SetGrantedAtStart(PermissionClass::kMicrophone, false);
  engine::Task task =
      PermissionManager::RequestPermissionIf({Permission::Camera, Permission::Microphone});
  EXPECT_FALSE(task.isDone());  // waits for the answer message
  EXPECT_EQ(PermissionClass::requestCount(), 1);
  app->RunFrames(3);
  EXPECT_TRUE(task.isDone());
  EXPECT_TRUE(PermissionManager::CheckPermission(std::vector{Permission::Microphone}));
}

TEST_F(PermissionTest, NoCaptureDeviceMeansNoMicrophoneEvenWhenGranted) {
  PermissionClass::SetMicrophonePresent(false);
  // Starts as true, so the check fails both on a wrong answer and on none at all.
  bool answer = true;
  PermissionManager::RequestPermission(Permission::Microphone, [&](bool g) { answer = g; });
  app->RunFrame();
  EXPECT_FALSE(answer);
}

}  // namespace
}  // namespace daifugo
