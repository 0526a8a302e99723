// The order of one frame's phases, frame hooks, posted calls and the virtual clock.
#include <thread>

#include "EngineFixture.h"
#include "engine/SceneManager.h"
#include "engine/Task.h"
#include "engine/Time.h"

namespace enginetest {
namespace {

using engine::FramePhase;
using engine::Object;
using Journal = std::vector<std::string>;

class FrameTest : public EngineTest {
 protected:
  // Hooks and components write here until the application is gone; the fixture's TearDown resets
  // app before this member is destroyed.
  Journal journal;
};

// Leaves one journal entry for each phase it takes part in, so the journal's order is the frame's
// order. Start also sets off the coroutine and the repeating call, so a component that never
// starts adds neither "task" nor "invoke".
class Phases : public engine::Component {
 public:
  explicit Phases(Journal* j) : j_(j) {}
  engine::Task Loop() {
    for (;;) {
      // Waits before the first entry, so "task" is missing from the frame in which Start ran and
      // appears from the next one on.
      co_await engine::NextFrame();
      j_->push_back("task");
    }
  }

 protected:
  void Start() override {
    j_->push_back("Start");
    Loop();
    // With no delay the first call falls in the frame of Start. The period equals one frame at 30
    // frames per second, which gives one "invoke" per frame.
    InvokeRepeating("tick", 0.0, 1.0 / 30, [this] { j_->push_back("invoke"); });
  }
  void Update() override { j_->push_back("Update"); }
  void LateUpdate() override { j_->push_back("LateUpdate"); }
  void OnDestroy() override { j_->push_back("OnDestroy"); }

 private:
  Journal* j_;
};

TEST_F(FrameTest, PhasesRunInTheDocumentedOrder) {
  app->AddPump("net", [this] { journal.push_back("pump"); });
  app->AddFrameHook(FramePhase::LateUpdate, "tween", [this] { journal.push_back("tween"); });
  app->AddFrameHook(FramePhase::Render, "draw", [this] { journal.push_back("render"); });
  engine::SceneManager::Register("FrameTestNext", [this] { journal.push_back("scene"); });
  Object* o = Object::Create("o");
  o->AddComponent<Phases>(&journal);
  app->RunFrame();
  EXPECT_EQ(journal,
            (Journal{"pump", "Start", "Update", "invoke", "LateUpdate", "tween", "render"}));
  journal.clear();
  engine::Application::PostToMainThread([this] { journal.push_back("posted"); });
  // Destroyed before the frame runs: the component gets no further Update, task or invoke, only
  // OnDestroy after the late hooks and before rendering.
  Object::Destroy(o->GetComponent<Phases>());
  // Disabled before its first frame, so it never starts and adds nothing until its OnDestroy at
  // the scene switch.
  Object::Create("q")->AddComponent<Phases>(&journal)->SetEnabled(false);
  app->RunFrame();
  EXPECT_EQ(journal, (Journal{"posted", "pump", "tween", "OnDestroy", "render"}));
  journal.clear();
  Object* p = Object::Create("p");
  p->AddComponent<Phases>(&journal);
  // Uses up p's first frame, with its Start, so that the next one shows the steady order including
  // "task".
  app->RunFrame();
  journal.clear();
  app->RunFrame();
  EXPECT_EQ(journal,
            (Journal{"pump", "Update", "task", "invoke", "LateUpdate", "tween", "render"}));
  journal.clear();
  // A scene switch asked for during the frame waits for the destroys.
  app->AddPump("switch", [] {
    // The pump runs in every frame; without this check it would ask for the scene again after the
    // switch.
    if (engine::SceneManager::activeSceneName() != "FrameTestNext")
      engine::SceneManager::LoadScene("FrameTestNext");
  });
  app->RunFrame();
  // q's component (disabled, but awoken) and p's go with the old scene.
  EXPECT_EQ(journal, (Journal{"pump", "Update", "task", "invoke", "LateUpdate", "tween",
                              "OnDestroy", "OnDestroy", "scene", "render"}));
}

TEST_F(FrameTest, HooksCanBeRemovedAndThrowingHooksAreLogged) {
  int calls = 0;
  // Declared before the hook because the lambda needs the id that AddPump has yet to return.
  engine::FrameHookId id = 0;
  id = app->AddPump("once", [&] {
    ++calls;
    app->RemoveFrameHook(id);
  });
  app->AddPump("bad", [] { throw std::runtime_error("pump broke"); });
  app->RunFrames(3);
  EXPECT_EQ(calls, 1);
  // A throwing pump is not dropped: it runs and is logged in each of the 3 frames, while the
  // self-removing one ran once.
  EXPECT_EQ(CountLogs(engine::LogType::Exception), 3);
  // Update is not a phase that takes hooks, unlike LateUpdate and Render in the test above.
  EXPECT_THROW(app->AddFrameHook(FramePhase::Update, "x", [] {}), std::invalid_argument);
}

TEST_F(FrameTest, VirtualClockStepsWholeFramesWithoutSleeping) {
  EXPECT_EQ(app->targetFrameRate(), 30);
  app->RunFrame();
  // The first frame stands at time 0, so the frame count is one ahead: 1800 more frames at 1/30 s
  // bring the time to 60.
  EXPECT_DOUBLE_EQ(engine::Time::time(), 0.0);
  EXPECT_EQ(engine::Time::frameCount(), 1u);
  const auto start = std::chrono::steady_clock::now();
  app->RunFrames(1800);  // one minute of game time
  const auto spent = std::chrono::steady_clock::now() - start;
  EXPECT_NEAR(engine::Time::time(), 60.0, 1e-6);
  EXPECT_NEAR(engine::Time::deltaTime(), 1.0 / 30, 1e-9);
  // Already counts the step of the latest frame, 1801 / 30 s in all, and so lies one frame beyond
  // time().
  EXPECT_NEAR(engine::Time::realtimeSinceStartup(), 60.0 + 1.0 / 30, 1e-6);
  EXPECT_LT(spent, std::chrono::seconds(5));
}

TEST_F(FrameTest, EngineMessageReachesNamedObjectOnMainThread) {
  // Notes the thread as well as the message, to show that delivery happens on the thread that runs
  // the frames.
  struct Plugin : engine::Component {
    std::vector<std::string> got;
    std::thread::id thread;
    void OnMessage(std::string_view method, std::string_view arg) override {
      got.push_back(std::string(method) + ":" + std::string(arg));
      thread = std::this_thread::get_id();
    }
  };
  auto* plugin = Object::Create("PluginAnswer")->AddComponent<Plugin>();
  std::thread other([] {
    engine::Application::SendEngineMessage("PluginAnswer", "OnRequestPermissionResult", "true");
    engine::Application::SendEngineMessage("Nobody", "X", "");
    engine::LogWarning("from another thread");
  });
  // Joined before any check, so both messages and the warning are already queued and only RunFrame
  // can deliver them.
  other.join();
  EXPECT_TRUE(plugin->got.empty());
  const auto warningsBefore = CountLogs(engine::LogType::Warning);
  EXPECT_EQ(warningsBefore, 0);  // published on the main thread, not on the caller's
  app->RunFrame();
  EXPECT_EQ(plugin->got, (std::vector<std::string>{"OnRequestPermissionResult:true"}));
  EXPECT_EQ(plugin->thread, std::this_thread::get_id());
  EXPECT_EQ(CountLogs(engine::LogType::Warning),
            2);  // the other thread's line and "missing object"
}

}  // namespace
}  // namespace enginetest
