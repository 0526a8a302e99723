// Hook order of components: creation, frames, deactivation, destruction.
#include <functional>

#include "EngineFixture.h"

namespace enginetest {
namespace {

using engine::Object;
using Journal = std::vector<std::string>;

// Recorder components write their hook names into the journal, so one list shows the order across
// all objects of a test.
class LifecycleTest : public EngineTest {
 protected:
  Journal journal;
};

// Each case does something to a fresh object carrying a Recorder "a" and checks the hooks.
struct HookCase {
  // Shown by SCOPED_TRACE when the case fails.
  const char* what;
  // Gets a fresh application and an empty journal; it may clear the journal itself to leave setup
  // hooks out of the comparison.
  std::function<void(engine::Application&, Journal&)> act;
  Journal expected;
};

TEST_F(LifecycleTest, HookOrderTable) {
  const std::vector<HookCase> cases = {
      {"AddComponent on an active object runs Awake and OnEnable inside the call",
       [](engine::Application&, Journal& j) {
         Object::Create("o")->AddComponent<Recorder>(&j, "a");
       },
       {"a.Awake", "a.OnEnable"}},
      {"first frame: Start before Update, LateUpdate last",
       [](engine::Application& app, Journal& j) {
         Object::Create("o")->AddComponent<Recorder>(&j, "a");
         j.clear();
         app.RunFrames(2);
       },
       {"a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}},
      {"inactive object: nothing until it is activated",
       [](engine::Application& app, Journal& j) {
         Object* o = Object::Create("o");
         // Deactivating before AddComponent matters, because on an active object Awake would
         // already run inside that call.
         o->SetActive(false);
         o->AddComponent<Recorder>(&j, "a");
         app.RunFrame();
         // The marker splits the journal: a hook before it would have run while the object was
         // inactive.
         j.push_back("--");
         o->SetActive(true);
         app.RunFrame();
       },
       {"--", "a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}},
      {"disabled component: Awake but no OnEnable, Start or Update",
       [](engine::Application& app, Journal& j) {
         Object* o = Object::Create("o");
         // Keeps Awake back until the component has been disabled; otherwise OnEnable would have
         // run before SetEnabled(false).
         o->SetActive(false);
         auto* r = o->AddComponent<Recorder>(&j, "a");
         r->SetEnabled(false);
         o->SetActive(true);
         app.RunFrame();
       },
       {"a.Awake"}},
      {"enabled only in a later frame: Start waits for it",
       [](engine::Application& app, Journal& j) {
         auto* r = Object::Create("o")->AddComponent<Recorder>(&j, "a");
         // Awake and OnEnable have already run here, but Start has not, since it waits for the
         // first frame in which the component is enabled.
         r->SetEnabled(false);
         app.RunFrame();
         j.clear();
         r->SetEnabled(true);
         app.RunFrame();
       },
       {"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}},
      {"deactivate and reactivate: OnDisable, OnEnable, no second Awake or Start",
       [](engine::Application& app, Journal& j) {
         Object* o = Object::Create("o");
         o->AddComponent<Recorder>(&j, "a");
         app.RunFrame();
         j.clear();
         o->SetActive(false);
         o->SetActive(true);
         app.RunFrame();
       },
       {"a.OnDisable", "a.OnEnable", "a.Update", "a.LateUpdate"}},
      {"destroy: no more callbacks, OnDisable and OnDestroy at the end of the frame",
       [](engine::Application& app, Journal& j) {
         Object* o = Object::Create("o");
         o->AddComponent<Recorder>(&j, "a");
         app.RunFrame();
         j.clear();
         Object::Destroy(o);
         // Nothing may stand before this marker: Destroy only marks the object, and the hooks
         // follow when the frame ends.
         j.push_back("--");
         app.RunFrame();
       },
       {"--", "a.OnDisable", "a.OnDestroy"}},
      {"destroy of a never-awoken component: no OnDestroy",
       [](engine::Application& app, Journal& j) {
         Object* o = Object::Create("o");
         o->SetActive(false);
         o->AddComponent<Recorder>(&j, "a");
         Object::Destroy(o);
         app.RunFrame();
       },
       {}},
      {"pause, resume and quit reach enabled components",
       [](engine::Application& app, Journal& j) {
         Object::Create("o")->AddComponent<Recorder>(&j, "a");
         j.clear();
         app.Pause(true);
         app.Pause(true);  // no change, no call
         app.Pause(false);
         app.Quit();
         // Quit comes before Run, so Run delivers the quit hook without playing a frame; otherwise
         // Start and Update would show up in the list.
         app.Run();
       },
       {"a.Pause", "a.Resume", "a.Quit"}},
  };
  for (const HookCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The old application is gone before the next is built; assigning directly would let two exist
    // at once. The journal is cleared afterwards, so hooks run by the teardown don't leak into the
    // next case.
    app.reset();
    app = std::make_unique<engine::Application>();
    journal.clear();
    c.act(*app, journal);
    EXPECT_EQ(journal, c.expected);
  }
}

TEST_F(LifecycleTest, PhasesRunInCreationOrderAcrossObjects) {
  Object* parent = Object::Create("p");
  parent->AddComponent<Recorder>(&journal, "p1");
  Object* child = Object::Create("c", parent);
  child->AddComponent<Recorder>(&journal, "c1");
  parent->AddComponent<Recorder>(&journal, "p2");
  // Drops the Awake and OnEnable entries written by the AddComponent calls.
  journal.clear();
  app->RunFrame();
  // The order follows the creation of components, not the tree: p2 sits on the parent but was
  // added after c1, so it runs after it. Each phase finishes for all components before the next
  // one begins.
  EXPECT_EQ(journal, (Journal{"p1.Start", "c1.Start", "p2.Start", "p1.Update", "c1.Update",
                              "p2.Update", "p1.LateUpdate", "c1.LateUpdate", "p2.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesSubtreeParentFirst) {
  Object* parent = Object::Create("p");
  parent->AddComponent<Recorder>(&journal, "p");
  Object* child = Object::Create("c", parent);
  child->AddComponent<Recorder>(&journal, "c");
  journal.clear();
  parent->SetActive(false);
  EXPECT_EQ(journal, (Journal{"p.OnDisable", "c.OnDisable"}));
  // Deactivating the parent leaves the child's own flag alone; only its state in the hierarchy
  // changes.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  journal.clear();
  child->SetActive(false);  // already inactive in the hierarchy: no hooks
  parent->SetActive(true);
  // The child's own flag was switched off meanwhile, so reactivating the parent no longer brings
  // it back.
  EXPECT_EQ(journal, (Journal{"p.OnEnable"}));
}

// A component that disables itself, destroys its own object or throws from its hooks.
class Unruly : public engine::Component {
 public:
  // Both callbacks get the component itself, so a test can act on it without capturing a pointer.
  std::function<void(Unruly&)> onUpdate;
  std::function<void(Unruly&)> onAwake;
  // Raised before the callback runs, so an update that throws is counted too.
  int updates = 0;

 protected:
  void Awake() override {
    if (onAwake) onAwake(*this);
  }
  void Update() override {
    ++updates;
    if (onUpdate) onUpdate(*this);
  }
};

TEST_F(LifecycleTest, AwakeMayDestroyItsOwnObject) {
  // The duplicate-singleton pattern: a component that finds itself unwanted in Awake.
  Object* keep = Object::Create("keep");
  keep->AddComponent<Recorder>(&journal, "r");
  Object* d = Object::Create("d");
  // Holds Awake back until onAwake is set; on an active object it would run inside AddComponent
  // with no callback in place.
  d->SetActive(false);
  auto* dying = d->AddComponent<Unruly>();
  dying->onAwake = [](Unruly& self) { Object::Destroy(&self.object()); };
  d->AddComponent<Recorder>(&journal, "second");
  journal.clear();
  d->SetActive(true);
  // The object counts as destroyed at once, and lookups skip it although its memory lasts until
  // the frame ends.
  EXPECT_TRUE(d->destroyed());
  EXPECT_EQ(Object::Find("d"), nullptr);
  EXPECT_EQ(dying->updates, 0);
  app->RunFrame();
  // No entry of "second" appears: once the first component's Awake destroyed the object, the next
  // component was not awoken.
  EXPECT_EQ(journal, (Journal{"r.Start", "r.Update", "r.LateUpdate"}));
  EXPECT_EQ(Object::Roots().size(), 1u);
}

TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedAndFrameGoesOn) {
  Object* o = Object::Create("bad");
  auto* bad = o->AddComponent<Unruly>();
  bad->onUpdate = [](Unruly&) { throw std::runtime_error("rank=9"); };
  o->AddComponent<Recorder>(&journal, "after");
  journal.clear();
  app->RunFrames(2);
  EXPECT_EQ(bad->updates, 2);
  // One exception per frame: throwing does not disable the component, so it is updated and logged
  // again in the second frame.
  EXPECT_EQ(CountLogs(engine::LogType::Exception), 2);
  ASSERT_FALSE(logs.empty());
  EXPECT_NE(logs[0].message.find("rank=9"), std::string::npos);
  EXPECT_NE(logs[0].stack.find("Unruly.Update (bad)"), std::string::npos);
  // The healthy component on the same object reaches LateUpdate in both frames, so the exception
  // stopped neither the object nor the later phase.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "after.LateUpdate"), 2);
}

TEST_F(LifecycleTest, DisablingInsideUpdateStopsLaterHooks) {
  Object* o = Object::Create("o");
  auto* u = o->AddComponent<Unruly>();
  u->onUpdate = [](Unruly& self) { self.SetEnabled(false); };
  app->RunFrames(3);
  // The first of three frames disables the component, and the other two skip it.
  EXPECT_EQ(u->updates, 1);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  Object* o = Object::Create("o");
  auto* u = o->AddComponent<Unruly>();
  u->onUpdate = [this](Unruly& self) {
    // The check on updates keeps the second frame from adding another Recorder.
    if (self.updates == 1) self.object().AddComponent<Recorder>(&journal, "late");
  };
  app->RunFrame();
  // Awake and OnEnable run inside AddComponent, but the new component joins neither the running
  // Update phase nor this frame's LateUpdate.
  EXPECT_EQ(journal, (Journal{"late.Awake", "late.OnEnable"}));
  journal.clear();
  app->RunFrame();
  EXPECT_EQ(journal, (Journal{"late.Start", "late.Update", "late.LateUpdate"}));
}

}  // namespace
}  // namespace enginetest
