// Device services, the tick clock, the random source, the headless runner and test driver.
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "engine/DataFolder.h"
#include "engine/Device.h"
#include "engine/HeadlessRunner.h"
#include "engine/InputQueue.h"
#include "engine/LocalClock.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/TestDriver.h"
#include "engine/Time.h"

namespace enginetest {
namespace {

using engine::Device;

TEST(DeviceTest, IdentifierIsStablePerDataFolderAndDistinctAcrossFolders) {
  engine::Logger::SetEcho(false);
  // The folder path is shared by the whole process, so it is remembered here and put back at the
  // end for later tests.
  const std::filesystem::path before = engine::DataFolder::path();
  TempFolder a("devA");
  TempFolder b("devB");
  engine::DataFolder::SetPath(a.path());
  const std::string first = Device::uniqueIdentifier();
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
  // A second call has to return the same identifier, not draw a new one.
  EXPECT_EQ(Device::uniqueIdentifier(), first);
  engine::DataFolder::SetPath(b.path());
  EXPECT_NE(Device::uniqueIdentifier(), first);
  // The stored text is not 32 hex digits, so the next call has to give a fresh identifier instead
  // of returning it.
  engine::DataFolder::WriteText("deviceId", "not an id");  // damaged: replaced
  EXPECT_EQ(Device::uniqueIdentifier().size(), 32u);
  EXPECT_FALSE(Device::model().empty());
  EXPECT_NE(Device::operatingSystem().find("Linux"), std::string::npos);
  EXPECT_EQ(Device::platform(), engine::Platform::Desktop);
  engine::DataFolder::SetPath(before);
  engine::Logger::SetEcho(true);
}

TEST(DeviceTest, OnlyPlainWebAndMailLinksAreOpened) {
  std::vector<std::string> opened;
  // The opener only records, so no browser starts. Two entries at the end show that the refused
  // links never reached it.
  Device::SetUrlOpener([&](std::string_view url) {
    opened.emplace_back(url);
    return true;
  });
  engine::Logger::SetEcho(false);
  EXPECT_TRUE(Device::OpenURL("https://example.com/help.html#rule"));
  EXPECT_TRUE(Device::OpenURL("mailto:support@example.com?subject=a%20b&body=c"));
  // The four refused forms are a scheme other than web or mail, a space inside, a dash in front
  // and a line break at the end.
  EXPECT_FALSE(Device::OpenURL("file:///etc/passwd"));
  EXPECT_FALSE(Device::OpenURL("https://x.com/ --help"));
  EXPECT_FALSE(Device::OpenURL("-https://x.com"));
  EXPECT_FALSE(Device::OpenURL("https://x.com/\n"));
  engine::Logger::SetEcho(true);
  EXPECT_EQ(opened.size(), 2u);
  // The opener holds a reference to the local vector, so it must be removed before the test
  // returns.
  Device::SetUrlOpener(nullptr);
  // The counter is shared and may not be zero here, so only the difference is checked.
  const int before = Device::vibrationCount();
  Device::Vibrate();
  EXPECT_EQ(Device::vibrationCount(), before + 1);
  Device::SetReachability(engine::NetworkReachability::NotReachable);
  EXPECT_EQ(Device::reachability(), engine::NetworkReachability::NotReachable);
  // Leaves the shared setting at a reachable network for the tests that follow.
  Device::SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST(LocalClockTest, TicksSinceYearOneAndInjection) {
  // 1970-01-01 is 621355968000000000 ticks after 0001-01-01.
  EXPECT_EQ(engine::LocalClock::FromUnixSeconds(0), 621'355'968'000'000'000);
  const std::int64_t now = engine::LocalClock::UtcNowTicks();
  EXPECT_GT(now, engine::LocalClock::FromUnixSeconds(1.7e9));  // after 2023
  // An injected source replaces the system clock, and NowTicks must return its value unchanged,
  // with no time zone shift.
  engine::LocalClock::SetSource([] { return std::int64_t{638'000'000'000'000'000}; });
  EXPECT_EQ(engine::LocalClock::NowTicks(), 638'000'000'000'000'000);
  engine::LocalClock::SetSource(nullptr);
  // With the real clock back, the two readings may differ by 1e8 ticks, which is 10 seconds.
  EXPECT_NEAR(static_cast<double>(engine::LocalClock::UtcNowTicks() - now), 0.0, 1e8);
}

TEST(RandomTest, RangesAndUnitCircleAndInjection) {
  // A fixed seed makes the 2000 rounds repeat exactly from run to run.
  engine::Random::Seed(7);
  for (int i = 0; i < 2000; ++i) {
    const float v = engine::Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    const engine::Vec2 p = engine::Random::insideUnitCircle();
    // The small margin allows for float rounding on points at the rim of the circle.
    ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f + 1e-6f);
    // The upper bound of the integer form is excluded, so only 3, 4 and 5 may come up.
    const int r = engine::Random::Range(3, 6);
    ASSERT_GE(r, 3);
    ASSERT_LT(r, 6);
  }
  // This value rounds to 1.0 as a float, and 1.0 * 10 would give 10, outside the range. The result
  // must still be 9.
  engine::Random::SetSource([] { return 0.999999999; });
  EXPECT_EQ(engine::Random::Range(0, 10), 9);
  engine::Random::SetSource([] { return 0.25; });
  EXPECT_FLOAT_EQ(engine::Random::value(), 0.25f);
  // A quarter of the way from -2 to 2 is -2 + 0.25 * 4 = -1.
  EXPECT_FLOAT_EQ(engine::Random::Range(-2.0f, 2.0f), -1.0f);
  // An empty integer range returns its lower bound.
  EXPECT_EQ(engine::Random::Range(5, 5), 5);
  engine::Random::SetSource(nullptr);
}

// A stand-in for the input layer: drains the queue in its pump.
class InputSink : public engine::Component {
 public:
  std::vector<engine::InputEvent> seen;

 protected:
  void Awake() override {
    pump_ = engine::Application::Get().AddPump("input", [this] {
      // Draining takes the events off the queue, so each is stored once, in order of arrival.
      for (auto& e : engine::InputQueue::Instance().Drain()) seen.push_back(e);
    });
  }
  // The pump's lambda captures this component, so it must be removed before the component is gone.
  void OnDestroy() override { engine::Application::Get().RemoveFrameHook(pump_); }

 private:
  engine::FrameHookId pump_ = 0;
};

// An extension in the way the UI layer adds its verbs.
struct CountingVerbs {
  // Holds a reference, so the driver must outlive the extension.
  explicit CountingVerbs(engine::TestDriver& d) : driver(d) {}
  int Objects() { return static_cast<int>(engine::Object::Roots().size()); }
  engine::TestDriver& driver;
};

TEST(HeadlessRunnerTest, RunsFirstSceneOnVirtualClockAndDriverInjectsInput) {
  engine::SceneManager::Register("RunnerScene", [] {
    engine::Object::Create("Canvas")->AddComponent<InputSink>();
    engine::Object::Create("Child", engine::Object::Find("Canvas"));
  });
  engine::HeadlessRunner runner("RunnerScene");
  engine::TestDriver driver(runner);
  // The runner's constructor has already loaded the scene; no frame has been run yet.
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "RunnerScene");
  runner.RunSeconds(60);
  // 60 seconds at 30 frames each are 1800 frames, run on a virtual clock without waiting.
  EXPECT_EQ(engine::Time::frameCount(), 1800u);

  EXPECT_EQ(&driver.Require("Canvas/Child"), engine::Object::Find("Child"));
  EXPECT_THROW(driver.Require("Nowhere"), std::runtime_error);
  driver.Tap({10, 20});
  driver.PressKey("Escape");
  driver.Drag({0, 0}, {100, 0}, 2);
  auto* sink = driver.Require("Canvas").GetComponent<InputSink>();
  // The tap gives two events, the key two and the two-step drag four. ASSERT guards the indexing
  // below.
  ASSERT_EQ(sink->seen.size(), 8u);
  EXPECT_EQ(sink->seen[0].kind, engine::InputEvent::Kind::PointerDown);
  EXPECT_EQ(sink->seen[0].position, (engine::Vec2{10, 20}));
  EXPECT_EQ(sink->seen[2].key, "Escape");
  // Events 4 to 7 are the drag; its first step of two lies halfway, at x = 50.
  EXPECT_EQ(sink->seen[5].position, (engine::Vec2{50, 0}));
  // Child hangs under Canvas, so there is just one root.
  EXPECT_EQ(driver.extension<CountingVerbs>().Objects(), 1);
  // The driver keeps one instance per extension type and returns it again.
  EXPECT_EQ(&driver.extension<CountingVerbs>(), &driver.extension<CountingVerbs>());

  const double game = engine::Time::time();
  const double real = engine::Time::realtimeSinceStartup();
  // A pause moves real time on by 11 seconds while game time stands still.
  runner.SimulatePause(11.0);
  EXPECT_DOUBLE_EQ(engine::Time::time(), game);
  EXPECT_NEAR(engine::Time::realtimeSinceStartup() - real, 11.0, 1e-9);

  int frames = 0;
  // The condition holds on its fifth check, within the limit of 10; the next call gives up at its
  // limit and returns false.
  EXPECT_TRUE(runner.RunUntil([&] { return ++frames == 5; }, 10));
  EXPECT_FALSE(runner.RunUntil([] { return false; }, 3));
  EXPECT_TRUE(Device::OpenURL("https://example.com"));  // recorded, not opened
  EXPECT_EQ(runner.openedUrls(), (std::vector<std::string>{"https://example.com"}));
}

}  // namespace
}  // namespace enginetest
