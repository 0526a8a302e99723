// Frame tasks: eager start, waits, awaiting tasks, stopping with the object, failures.
#include "EngineFixture.h"
#include "engine/Task.h"
#include "engine/Time.h"

namespace enginetest {
namespace {

using engine::NextFrame;
using engine::Object;
using engine::Seconds;
using engine::Task;
using engine::Until;
using Journal = std::vector<std::string>;

class TaskTest : public EngineTest {
 protected:
  // Workers of one test write into this one list, so its order shows the order in which their
  // coroutines ran.
  Journal journal;
};

class Worker : public engine::Component {
 public:
  explicit Worker(Journal* j) : j_(j) {}

  // The journal entries carry the frame number, so a test can tell in which frame each wait ended
  // and not just that it ended.
  Task Steps() {
    j_->push_back("begin");
    co_await NextFrame();
    j_->push_back("frame " + std::to_string(engine::Time::frameCount()));
    co_await Seconds(1.0);
    j_->push_back("after 1s at " + std::to_string(engine::Time::frameCount()));
  }
  // With frames = 0 the loop is skipped and the task finishes inside the call, without ever
  // waiting.
  Task Child(int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    j_->push_back("child done");
  }
  Task Parent(int frames) {
    co_await Child(frames);
    j_->push_back("parent resumed");
  }
  Task Forever() {
    for (;;) co_await NextFrame();
  }
  // The wait ends both when the other task finishes and when it is stopped, so wasStopped() is
  // read afterwards to tell the two apart. The handle is a copy that still sees the state of the
  // caller's task.
  Task AwaitOther(Task other) {
    co_await other;
    j_->push_back(other.wasStopped() ? "other stopped" : "other ended");
  }
  // Waits a frame first, so the exception is raised from a later frame and not inside the call
  // that starts the task.
  Task Throwing() {
    co_await NextFrame();
    throw std::runtime_error("event id =42");
  }
  // co_await rethrows the child's exception here, so an ordinary try block around it is enough.
  Task Catching() {
    try {
      co_await Throwing();
    } catch (const std::runtime_error& e) {
      j_->push_back(std::string("caught ") + e.what());
    }
  }
  // The predicate is taken by value and so lives in the coroutine frame; whatever it captures by
  // reference must outlast the wait.
  Task WaitFor(std::function<bool()> pred) {
    co_await Until(std::move(pred));
    j_->push_back("until met at " + std::to_string(engine::Time::frameCount()));
  }
  // The operation is a copy too, yet completing the caller's one ends this wait.
  Task WaitOp(engine::AsyncOperation op) {
    co_await op;
    j_->push_back("op done at " + std::to_string(engine::Time::frameCount()));
  }

 private:
  Journal* j_;
};

TEST_F(TaskTest, StartsEagerlyAndWaitsFramesAndGameSeconds) {
  auto* w = Object::Create("w")->AddComponent<Worker>(&journal);
  app->RunFrame();  // frame 1
  Task t = w->Steps();
  EXPECT_EQ(journal, (Journal{"begin"}));  // ran to its first wait inside the call
  EXPECT_TRUE(t.isRunning());
  EXPECT_NE(t.name().find("Worker::Steps"), std::string::npos);
  // Runs frames 2 to 31, one short of the second wait's end, so the last entry must still be
  // missing.
  app->RunFrames(30);
  // Frame 2 resumes it; 1 s later (30 frames at 30 fps) is frame 32.
  EXPECT_EQ(journal, (Journal{"begin", "frame 2"}));
  app->RunFrame();
  EXPECT_EQ(journal, (Journal{"begin", "frame 2", "after 1s at 32"}));
  EXPECT_TRUE(t.isDone());
  EXPECT_FALSE(t.failed());
}

// Parent(2) and its child share the two frames: the child's last wait ends in frame 2 and the
// parent goes on in that same frame. If the awaiter were resumed a frame later, "parent resumed"
// would be missing here.
TEST_F(TaskTest, AwaiterResumesInTheSamePhaseAsTheChildEnds) {
  auto* w = Object::Create("w")->AddComponent<Worker>(&journal);
  Task p = w->Parent(2);
  app->RunFrames(2);
  EXPECT_EQ(journal, (Journal{"child done", "parent resumed"}));
  EXPECT_TRUE(p.isDone());
  // An already finished task is awaited without a wait.
  Task done = w->Child(0);
  journal.clear();
  // The returned handle is dropped, which does not stop the task. No frame runs before the check,
  // so the entry must be written within the call.
  w->AwaitOther(done);
  EXPECT_EQ(journal, (Journal{"other ended"}));
}

TEST_F(TaskTest, DeactivationStopsTasksForGoodAndAwaiterResumes) {
  Object* worker = Object::Create("worker");
  auto* w = worker->AddComponent<Worker>(&journal);
  // The watcher sits on another object, so switching the worker off stops only the awaited task
  // and leaves the awaiting one alive to report it.
  auto* watcher = Object::Create("watcher")->AddComponent<Worker>(&journal);
  Task forever = w->Forever();
  watcher->AwaitOther(forever);
  app->RunFrames(2);
  worker->SetActive(false);
  EXPECT_TRUE(forever.wasStopped());
  // The stop is visible on the handle at once, while the awaiter's entry is looked for only after
  // another frame.
  app->RunFrame();
  EXPECT_EQ(journal, (Journal{"other stopped"}));
  worker->SetActive(true);  // does not come back
  app->RunFrames(2);
  EXPECT_TRUE(forever.wasStopped());
  // A task made for an inactive object never runs.
  worker->SetActive(false);
  journal.clear();
  // Steps() writes "begin" before its first wait, so an empty journal proves that not even the
  // eager part of the body ran.
  Task never = w->Steps();
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(never.wasStopped());
}

// Two ways to end an endless task: destroying its object and calling Stop() on the handle. Both
// show on the handle before the next frame, and afterwards the scheduler holds no waiting entry
// for either.
TEST_F(TaskTest, DestroyStopsTasksAndStopFromHandle) {
  Object* o = Object::Create("o");
  auto* w = o->AddComponent<Worker>(&journal);
  auto* watcher = Object::Create("watcher")->AddComponent<Worker>(&journal);
  Task a = w->Forever();
  Task b = watcher->Forever();
  Object::Destroy(o);
  EXPECT_TRUE(a.wasStopped());
  b.Stop();
  EXPECT_TRUE(b.wasStopped());
  app->RunFrames(2);
  EXPECT_EQ(app->tasks().waitingCount(), 0u);
}

TEST_F(TaskTest, ThrowingTaskEndsAndItsAwaiterGetsTheException) {
  auto* w = Object::Create("w")->AddComponent<Worker>(&journal);
  // Throwing() fails in the first frame and the exception passes through co_await into Catching(),
  // which ends normally. The log count must be checked before the next task, which adds an entry
  // of its own.
  Task c = w->Catching();
  app->RunFrames(2);
  EXPECT_EQ(journal, (Journal{"caught event id =42"}));
  EXPECT_EQ(CountLogs(engine::LogType::Exception), 0);  // handled by the awaiter
  Task lone = w->Throwing();
  app->RunFrames(2);
  EXPECT_TRUE(lone.failed());
  // An ASSERT, because the next line reads the last log entry and needs one to exist.
  ASSERT_EQ(CountLogs(engine::LogType::Exception), 1);  // nobody awaited it: logged
  EXPECT_NE(logs.back().stack.find("Worker::Throwing"), std::string::npos);
}

TEST_F(TaskTest, UntilIsTestedOncePerFrame) {
  auto* w = Object::Create("w")->AddComponent<Worker>(&journal);
  int tests = 0;
  bool flag = false;
  // The first test happens inside the call and each frame adds one: 1 + 3 = 4 tests after three
  // frames. The flag is then seen in frame 4.
  w->WaitFor([&] {
    ++tests;
    return flag;
  });
  EXPECT_EQ(tests, 1);  // at once
  app->RunFrames(3);
  EXPECT_EQ(tests, 4);  // then once a frame
  flag = true;
  app->RunFrame();
  EXPECT_EQ(journal, (Journal{"until met at 4"}));
  // A predicate that throws fails the task.
  int calls = 0;
  Task bad = w->WaitFor([&]() -> bool {
    // The first call, made while the task starts, returns false; the second, in the next frame,
    // throws and so fails a task that is already waiting.
    if (++calls > 1) throw std::logic_error("bad predicate");
    return false;
  });
  app->RunFrame();
  EXPECT_TRUE(bad.failed());
  EXPECT_EQ(CountLogs(engine::LogType::Exception), 1);
}

TEST_F(TaskTest, AsyncOperationResumesAfterItCompletes) {
  auto* w = Object::Create("w")->AddComponent<Worker>(&journal);
  engine::AsyncOperation op;
  w->WaitOp(op);
  app->RunFrames(2);
  EXPECT_TRUE(journal.empty());
  // Complete() does not run the awaiter itself: two frames have passed and the entry names frame
  // 3, so it resumes in the following frame.
  op.Complete();
  app->RunFrame();
  EXPECT_EQ(journal, (Journal{"op done at 3"}));
}

TEST_F(TaskTest, LambdaTaskStartedInAHookIsOwnedByThatComponent) {
  struct Starter : engine::Component {
    Journal* j = nullptr;
    Task started;
    void Start() override {
      // The journal is passed as a parameter, not captured. Parameters are copied into the
      // coroutine frame, while the lambda object is a temporary that is gone after this statement,
      // so a capture would dangle at the first resume.
      started = [](Journal* journal) -> Task {
        co_await NextFrame();
        journal->push_back("lambda ran");
        co_await NextFrame();
        journal->push_back("lambda ran twice");
      }(j);
    }
  };
  Object* o = Object::Create("o");
  auto* s = o->AddComponent<Starter>();
  // Set after AddComponent, which works because Start() runs only with the first frame. That frame
  // starts the lambda and the second writes "lambda ran"; the object is switched off before the
  // third could write again.
  s->j = &journal;
  app->RunFrames(2);
  EXPECT_EQ(journal, (Journal{"lambda ran"}));
  o->SetActive(false);
  EXPECT_TRUE(s->started.wasStopped());
}

TEST_F(TaskTest, InvokeAndInvokeRepeatingWithCancel) {
  auto* w = Object::Create("w")->AddComponent<Worker>(&journal);
  int once = 0;
  int repeats = 0;
  app->RunFrame();                          // t = 0
  w->Invoke("once", 0.5, [&] { ++once; });  // due at 0.5
  w->InvokeRepeating("rep", 0.0, 0.1, [&] { ++repeats; });
  EXPECT_TRUE(w->IsInvoking("once"));
  app->RunFrames(30);  // up to t = 1.0
  EXPECT_EQ(once, 1);
  EXPECT_FALSE(w->IsInvoking("once"));
  // A call every 0.1 s up to t = 1.0 makes about ten; the lower bound leaves room for the one at
  // the start.
  EXPECT_GE(repeats, 10);
  w->CancelInvoke("rep");
  const int seen = repeats;
  app->RunFrames(10);
  EXPECT_EQ(repeats, seen);
  // Deactivation cancels, like tasks.
  w->InvokeRepeating("rep", 0.0, 0.1, [&] { ++repeats; });
  // No frame runs between scheduling and switching off, so a single extra call would mean that the
  // timer outlived the deactivation.
  w->object().SetActive(false);
  w->object().SetActive(true);
  app->RunFrames(10);
  EXPECT_EQ(repeats, seen);
  // An interval of zero is refused with an exception.
  EXPECT_THROW(w->InvokeRepeating("bad", 0, 0, [] {}), std::invalid_argument);
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

// A local whose destructor touches the component that owns the coroutine.
struct TouchOnExit {
  // Points into the component, so the component must still exist when the guard is destroyed.
  int* counter;
  ~TouchOnExit() { ++*counter; }
};

class Guarded : public engine::Component {
 public:
  int exits = 0;
  engine::Task Hold() {
    // Hold() never returns, so the guard's destructor runs only when the stopped coroutine's frame
    // is destroyed.
    TouchOnExit guard{&exits};
    for (;;) co_await engine::NextFrame();
  }
};

TEST_F(TaskTest, StoppedFrameIsFreedBeforeItsOwner) {
  Object* o = Object::Create("o");
  auto* g = o->AddComponent<Guarded>();
  g->Hold();
  app->RunFrame();
  Object::Destroy(o);
  app->RunFrame();  // the guard writes into the component as the frame goes: no use after free
  // There is nothing left to compare, as the counter went with its component; a wrong order would
  // show as a crash or in a memory checker.
  SUCCEED();
}

}  // namespace
}  // namespace enginetest
