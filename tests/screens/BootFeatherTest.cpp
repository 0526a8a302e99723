// The download screen's feathers (places, names, the camera, the pushes and a whole flight)
// and the boot's microphone check and networking settings.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/sdk/PermissionClass.h"
#include "engine/ui/Label.h"
#include "foundation/storage/Config.h"
#include "foundation/ui/FoundationTemplates.h"
#include "screens/boot/AirResistance.h"
#include "screens/boot/BootController.h"
#include "screens/boot/CameraFeather_vol2.h"
#include "screens/boot/FeatherBody.h"
#include "screens/boot/FeatherManager_vol2.h"
#include "screens/boot/Feather_vol2.h"
#include "server/DataFolderScope.h"
#include "server/UiScene.h"

namespace daifugo {
namespace {

// The place depends on index % 5: x is -40 + 20 * slot, and y is 75 in even slots and 60 in odd
// ones. Index 5 is back in slot 0 and so gets 75, and 123 falls in slot 3. The name pads the index
// to three digits.
TEST(FeatherTest, FeathersStartAtFivePlacesInTurnAndAreNamedByIndex) {
  const struct {
    int index;
    float x;
    float y;
    const char* name;
  } cases[] = {{0, -40, 75, "feather_000"}, {1, -20, 60, "feather_001"},
               {2, 0, 75, "feather_002"},   {3, 20, 60, "feather_003"},
               {4, 40, 75, "feather_004"},  {5, -40, 75, "feather_005"},
               {123, 20, 60, "feather_123"}};
  for (const auto& c : cases) {
    const engine::Vec3 at = FeatherManager_vol2::SpawnPosition(c.index);
    EXPECT_FLOAT_EQ(at.x, c.x) << c.index;
    EXPECT_FLOAT_EQ(at.y, c.y) << c.index;
    EXPECT_FLOAT_EQ(at.z, 0) << c.index;
    EXPECT_EQ(FeatherManager_vol2::FeatherName(c.index), c.name);
  }
}

// Up to a height of twice the width the base angle stays. Beyond that the expected values follow
// 60 + 20 * (height / width - 2): 21 / 9 is 2.333, which gives 66.67.
TEST(FeatherTest, TallScreensWidenTheCamera) {
  EXPECT_FLOAT_EQ(CameraFeather_vol2::FieldOfViewFor(9, 16, 60), 60);
  EXPECT_FLOAT_EQ(CameraFeather_vol2::FieldOfViewFor(10, 20, 60), 60);
  EXPECT_NEAR(CameraFeather_vol2::FieldOfViewFor(9, 21, 60), 66.67f, 0.01f);
  EXPECT_NEAR(CameraFeather_vol2::FieldOfViewFor(9, 19.5f, 60), 63.33f, 0.01f);
}

// The sideways push r takes its size from the gravity, whatever its direction, and the remainder
// is applied downward: r = 50 leaves 100 - 50 = 50 and adds -50 to y. Past 100 the remainder is
// negative, so r = -200 gives -100 and adds +100, an upward force.
TEST(FeatherTest, AWideFirstPushTurnsTheConstantVerticalForceUpward) {
  const struct {
    float r;
    float gravity;
    float addedY;
  } cases[] = {{0, 100, -100}, {50, 50, -50}, {100, 0, 0}, {150, -50, 50}, {-200, -100, 100}};
  for (const auto& c : cases) {
    float gravity = 100;
    engine::Vec3 force{0, Feather_vol2::INIT_SPEED_Y, 0};
    Feather_vol2::ApplyFirstImpulse(c.r, gravity, force);
    EXPECT_FLOAT_EQ(gravity, c.gravity) << c.r;
    EXPECT_FLOAT_EQ(force.x, c.r) << c.r;
    EXPECT_FLOAT_EQ(force.y - Feather_vol2::INIT_SPEED_Y, c.addedY) << c.r;
  }
}

// The third argument is the change per second, so 2 means a fade of half a second. One step is 2 /
// 30, about 0.067; from 0.99 or 0.01 that would overshoot, and the result is held at 1 or 0.
TEST(FeatherTest, FadesEndExactlyAtTheirEnds) {
  EXPECT_FLOAT_EQ(Feather_vol2::FadeStep(0, 1.0f / 30, 2, true), 2.0f / 30);
  EXPECT_FLOAT_EQ(Feather_vol2::FadeStep(0.99f, 1.0f / 30, 2, true), 1);
  EXPECT_FLOAT_EQ(Feather_vol2::FadeStep(0.01f, 1.0f / 30, 2, false), 0);
}

TEST(FeatherTest, TheBodyIntegratesForcesImpulsesAndDrag) {
  testing::UiScene scene;
  engine::Object* o = engine::Object::Create("Body");
  auto* body = o->AddComponent<FeatherBody>();
  body->velocity = {10, 0, 0};
  o->AddComponent<AirResistance>()->coefficient = 1;
  body->Step();
  // With coefficient 1 the drag takes velocity * step away in each step.
  EXPECT_FLOAT_EQ(body->velocity.x, 10 - 10 * FeatherBody::kFixedStep);
  // A force acts for one step only.
  body->velocity = {};
  body->AddForce({0, -100, 0});
  body->Step();
  const float after = body->velocity.y;
  // The body was at rest when the step began, so there is no drag in this result yet.
  EXPECT_FLOAT_EQ(after, -100 * FeatherBody::kFixedStep);
  body->Step();
  // Without a new force only drag changes the speed.
  EXPECT_FLOAT_EQ(body->velocity.y, after - after * FeatherBody::kFixedStep);
  // Frame time becomes whole fixed steps; the rest waits for the next frame.
  body->velocity = {1, 0, 0};
  const float x = body->position.x;
  body->Advance(0.05);
  // 0.05 s holds two whole steps. Drag slows the body during them, so it travels slightly less
  // than two steps at full speed, which the tolerance allows for.
  EXPECT_NEAR(body->position.x - x, 2 * FeatherBody::kFixedStep, 2e-3);
}

class DownloadScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FoundationTemplates::EnsureRegistered();
    engine::SceneManager::Register(std::string(BootController::kSceneName),
                                   BootController::BuildScene);
    engine::SceneManager::LoadScene(std::string(BootController::kSceneName));
    // The screen alone: the boot's own steps stay out of the way.
    auto* boot = engine::Object::FindWithTag("GameController")->GetComponent<BootController>();
    // These pointers are reached through the boot component, so they are fetched before it is
    // destroyed; the screen's objects stay.
    manager_ = boot->featherManager_2.get();
    download_ = boot->downloadRoot.get();
    percent_ = boot->percent.get();
    engine::Object::Destroy(boot);
    engine::Object::Find("UIRoot/Gui/Splash")->SetActive(false);
    scene_.Frames(1);
    // Seeded after the first frame, so that random numbers drawn while the screen loads do not
    // shift the flight's sequence.
    engine::Random::Seed(7);
  }
  // The random source is shared by the whole program, so the seeded one must not stay for later
  // tests.
  void TearDown() override { engine::Random::SetSource(nullptr); }

  // Declared before the scene, so the data folder is set up first and is still there while the
  // scene is torn down.
  testing::DataFolderScope folder_;
  testing::UiScene scene_;
  FeatherManager_vol2* manager_ = nullptr;
  engine::Object* download_ = nullptr;
  engine::ui::Label* percent_ = nullptr;
};

TEST_F(DownloadScreenTest, FeathersFallFadeAndRemoveThemselves) {
  ASSERT_NE(manager_, nullptr);
  download_->SetActive(true);
  Feather_vol2* first = manager_->Spawn(0);
  // The feather destroys its own object in the end. This reference then turns false, while `first`
  // would dangle, so `first` is used only after the reference has been checked.
  engine::Ref<engine::Object> flight(&first->object());
  const float startY = first->rigidbody->position.y;
  // At 30 frames a second the fade needs 15 frames; 17 leaves a small margin.
  scene_.Frames(17);  // the fade-in takes half a second
  EXPECT_FLOAT_EQ(first->child->alpha(), 1);
  EXPECT_TRUE(first->isMove);
  // Eleven more feathers, 12 frames apart, add 132 frames, so the first one is about 5 s old
  // afterwards and must still exist.
  for (int i = 1; i < 12; ++i) {
    manager_->Spawn(i);
    scene_.Frames(12);
    percent_->SetText(BootController::FormatPercent(i / 20.0f));
  }
  ASSERT_TRUE(flight);
  EXPECT_LT(first->rigidbody->position.y, startY);
  EXPECT_TRUE(scene_.Snapshot("boot_download.png"));
  // This brings the first feather to 269 frames, about 9 s, well past its longest life of 6.5 s.
  scene_.Frames(30 * 4);
  EXPECT_FALSE(flight);  // at most 0.5 + 2.5 + 3 + 0.5 s after it came
  EXPECT_EQ(engine::Object::Find("feather_000"), nullptr);
}

// The setting changes only if the platform asks for permissions at run time, the microphone was
// not granted, and voice chat was not already off. The last case needs no change, so the function
// must return false there.
TEST(BootMicrophoneTest, VoiceChatWithoutAMicrophoneGrantIsSwitchedOff) {
  using Voice = Config::EnumVoiceChat;
  const struct {
    Voice before;
    bool runtimePermissions;
    bool granted;
    Voice after;
  } cases[] = {{Voice::Mute, true, false, Voice::OFF},
               {Voice::ON, true, false, Voice::OFF},
               {Voice::Mute, true, true, Voice::Mute},
               {Voice::Mute, false, false, Voice::Mute},
               {Voice::OFF, true, false, Voice::OFF}};
  for (const auto& c : cases) {
    testing::DataFolderScope folder;
    testing::UiScene scene;
    // Permission state is static and outlives a case, so each one starts from a reset, and another
    // after the loop clears it for later tests.
    engine::sdk::PermissionClass::Reset();
    engine::sdk::PermissionClass::SetRuntimePermissions(c.runtimePermissions);
    // A microphone is present in each case, so the missing grant is what decides.
    engine::sdk::PermissionClass::SetMicrophonePresent(true);
    engine::sdk::PermissionClass::SetGrantedAtStart(engine::sdk::PermissionClass::kMicrophone,
                                                    c.granted);
    Config::instance().voiceChat = c.before;
    EXPECT_EQ(BootController::TurnVoiceChatOffWithoutMicrophone(), c.after != c.before)
        << static_cast<int>(c.before) << c.runtimePermissions << c.granted;
    EXPECT_EQ(Config::instance().voiceChat, c.after);
  }
  engine::sdk::PermissionClass::Reset();
}

}  // namespace
}  // namespace daifugo
