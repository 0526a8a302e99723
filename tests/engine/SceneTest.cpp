// Scenes and templates: loading, what survives a load, instantiation.
#include "EngineFixture.h"
#include "engine/AnimationClip.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Task.h"
#include "engine/Templates.h"
#include "engine/Time.h"

namespace enginetest {
namespace {

using engine::Object;
using engine::SceneManager;
using engine::Templates;
using Journal = std::vector<std::string>;

// Wired components write here through a raw pointer. The test framework builds a new fixture for
// each test, so every journal starts empty.
class SceneTest : public EngineTest {
 protected:
  Journal journal;
};

// Notes its Awake with what it could already see of its tree.
class Wired : public engine::Component {
 public:
  // Stores the pointer only; the journal has to outlive the component, because OnDestroy writes to
  // it too.
  explicit Wired(Journal* j) : j_(j) {}

 protected:
  void Awake() override {
    j_->push_back("Awake " + object().path() +
                  " children=" + std::to_string(object().childCount()));
  }
  // Notes the bare name, not the path, so a destroyed child appears without its parent in the
  // expected lists.
  void OnDestroy() override { j_->push_back("OnDestroy " + object().name()); }

 private:
  Journal* j_;
};

TEST_F(SceneTest, LoadDestroysEveryObjectNotKeptAndRunsTheBuilder) {
  // The builder runs at load time, not here. It captures the fixture to reach the journal, so it
  // must not run after the test has ended.
  SceneManager::Register("SceneA", [this] {
    Object* root = Object::Create("RootA");
    root->AddComponent<Wired>(&journal);
    Object::Create("ChildA", root)->AddComponent<Wired>(&journal);
  });
  SceneManager::Register("SceneB",
                         [this] { Object::Create("RootB")->AddComponent<Wired>(&journal); });
  SceneManager::LoadScene("SceneA");  // outside a frame: at once
  EXPECT_EQ(SceneManager::activeSceneName(), "SceneA");
  // The scene's objects come alive together, after the builder made them all.
  EXPECT_EQ(journal, (Journal{"Awake RootA children=1", "Awake RootA/ChildA children=0"}));

  Object* kept = Object::Create("Manager");
  kept->AddComponent<Wired>(&journal);
  // Only the child is marked, yet Manager above it must survive as well: the mark protects the
  // whole tree up to its root.
  Object::Create("Loose", kept)->AddComponent<Wired>(&journal)->object().KeepAcrossSceneLoads();
  // The references are taken before the load because a Ref tests false once its object is
  // destroyed, which a raw pointer could not show.
  engine::Ref<Object> keptRef(kept);
  engine::Ref<Object> rootA(Object::Find("RootA"));
  // Drops the Awake entries so far, so the comparison after the load holds only what the load
  // itself caused.
  journal.clear();
  // Moves the time since the last load away from zero; otherwise the 0.0 expected after the next
  // load would prove no reset.
  app->RunFrames(3);
  SceneManager::LoadScene("SceneB");
  // The order matters: the old tree goes first, parent before child, and only then does the new
  // scene wake. Manager and Loose have no entry because they were kept.
  EXPECT_EQ(journal, (Journal{"OnDestroy RootA", "OnDestroy ChildA", "Awake RootB children=0"}));
  EXPECT_FALSE(rootA);
  EXPECT_TRUE(keptRef);
  EXPECT_EQ(Object::Find("Manager/Loose")->name(), "Loose");
  EXPECT_DOUBLE_EQ(engine::Time::timeSinceSceneLoad(), 0.0);
  app->RunFrames(3);
  // Three frames at 30 per second make 0.1 seconds.
  EXPECT_NEAR(engine::Time::timeSinceSceneLoad(), 3.0 / 30, 1e-9);
}

TEST_F(SceneTest, LoadDuringAFrameWaitsForTheSwitchPointAndUnknownIsAnError) {
  SceneManager::Register("SceneC", [] { Object::Create("RootC"); });
  struct Loader : engine::Component {
    std::string seenAfterCall;
    void Update() override {
      // The switch would destroy objects while their callbacks are still running, so the call may
      // only note the request here.
      SceneManager::LoadScene("SceneC");
      seenAfterCall = SceneManager::activeSceneName();
    }
  };
  Object* holder = Object::Create("loader");
  holder->KeepAcrossSceneLoads();  // read after the load below
  auto* loader = holder->AddComponent<Loader>();
  // One frame is enough, and the loader survives the switch, so a second Update would ask for the
  // same load again.
  app->RunFrame();
  EXPECT_EQ(loader->seenAfterCall, "");                  // nothing changed inside the callback...
  EXPECT_EQ(SceneManager::activeSceneName(), "SceneC");  // ...but by the end of the frame
  EXPECT_NE(Object::Find("RootC"), nullptr);
  // An unknown name does not throw: it logs one error and leaves the current scene active.
  SceneManager::LoadScene("NoSuchScene");
  EXPECT_EQ(CountLogs(engine::LogType::Error), 1);
  EXPECT_EQ(SceneManager::activeSceneName(), "SceneC");
}

TEST_F(SceneTest, AsyncLoadCompletesInALaterFrame) {
  SceneManager::Register("SceneD", [] { Object::Create("RootD"); });
  struct Waiter : engine::Component {
    bool done = false;
    engine::Task Go() {
      engine::AsyncOperation op = SceneManager::LoadSceneAsync("SceneD");
      co_await op;
      done = true;
    }
  };
  Object* keeper = Object::Create("keeper");
  // The waiting task belongs to a component on this object and resumes after the switch, so the
  // object must survive the load.
  keeper->KeepAcrossSceneLoads();
  auto* w = keeper->AddComponent<Waiter>();
  engine::AsyncOperation op = SceneManager::LoadSceneAsync("SceneD");
  // The request alone changes nothing; the scene name is still empty until a frame runs.
  EXPECT_FALSE(op.isDone());
  engine::Task t = w->Go();
  EXPECT_EQ(SceneManager::activeSceneName(), "");
  app->RunFrame();
  EXPECT_TRUE(op.isDone());
  EXPECT_EQ(SceneManager::activeSceneName(), "SceneD");
  // The first frame finishes the load and marks op done; the awaiting task is only required to
  // have resumed by the end of the second.
  app->RunFrame();
  EXPECT_TRUE(w->done);  // the kept object's task went on after the load
}

TEST_F(SceneTest, InstantiateUnderParentResetsTransformTakesLayerKeepsActiveState) {
  // The builder picks values unlike the defaults, so the checks below can tell a reset transform
  // from one that was left alone.
  Templates::Register("Dialog", [this](Object& root) {
    root.AddComponent<Wired>(&journal);
    root.SetLocalPosition({5, 6, 7});
    root.SetLocalScale({3, 3, 3});
    Object* window = Object::Create("Window", &root);
    window->SetLayer(2);
    window->AddComponent<Wired>(&journal);
    root.SetActive(false);  // dialogs start hidden and show themselves when opened
  });
  Object* uiRoot = Object::Create("UIRoot");
  uiRoot->SetLayer(5);
  // With a parent given, the root's position and scale go back to zero and one and it takes the
  // parent's layer 5. Its child Window keeps layer 2, and the inactive state set by the builder
  // stays.
  Object* dialog = Templates::Instantiate("Dialog", uiRoot);
  EXPECT_EQ(dialog->parent(), uiRoot);
  EXPECT_EQ(dialog->localPosition(), engine::Vec3::Zero());
  EXPECT_EQ(dialog->localScale(), engine::Vec3::One());
  EXPECT_EQ(dialog->layer(), 5);
  EXPECT_EQ(dialog->FindChild("Window")->layer(), 2);  // the root only
  EXPECT_FALSE(dialog->activeSelf());
  EXPECT_TRUE(journal.empty());  // inactive: no Awake yet
  // Activation runs the delayed Awake calls, parent first; the paths show that the tree already
  // hangs under UIRoot.
  dialog->SetActive(true);
  EXPECT_EQ(journal,
            (Journal{"Awake UIRoot/Dialog children=1", "Awake UIRoot/Dialog/Window children=0"}));

  // Passing false keeps the position the builder set.
  Object* kept = Templates::Instantiate("Dialog", uiRoot, false);
  EXPECT_EQ(kept->localPosition(), (engine::Vec3{5, 6, 7}));
  // The typed form returns the component instead of the object, and without a parent the new
  // object is a root.
  EXPECT_EQ(Templates::Instantiate<Wired>("Dialog")->object().parent(), nullptr);
  // An unknown template throws, unlike an unknown scene, which is only logged.
  EXPECT_THROW(Templates::Instantiate("Missing", uiRoot), std::out_of_range);
}

TEST_F(SceneTest, ThrowingTemplateBuilderLeavesNothingBehind) {
  Templates::Register("Broken", [](Object& root) {
    // The child is made before the throw, so the cleanup has to cover a half-built tree and not
    // just an empty root.
    Object::Create("part", &root);
    throw std::runtime_error("builder failed");
  });
  EXPECT_THROW(Templates::Instantiate("Broken"), std::runtime_error);
  app->RunFrame();
  EXPECT_TRUE(Object::Roots().empty());
}

TEST_F(SceneTest, RestoredRegistrationsDropTheNewNamesAndPutReplacedBuildersBack) {
  SceneManager::Register("Kept", [this] { journal.push_back("kept scene"); });
  Templates::Register("Kept", [this](Object&) { journal.push_back("kept template"); });
  // The snapshots are taken while Kept still has its first builders; registering the same name
  // again below replaces them.
  const SceneManager::Registrations scenes = SceneManager::Save();
  const Templates::Registrations templates = Templates::Save();
  SceneManager::Register("Kept", [this] { journal.push_back("replaced scene"); });
  Templates::Register("Kept", [this](Object&) { journal.push_back("replaced template"); });
  SceneManager::Register("Added", [] {});
  Templates::Register("Added", [](Object&) {});

  SceneManager::Restore(scenes);
  Templates::Restore(templates);
  EXPECT_FALSE(SceneManager::IsRegistered("Added"));
  EXPECT_FALSE(Templates::Exists("Added"));
  SceneManager::LoadScene("Kept");
  Templates::Instantiate("Kept");
  // IsRegistered and Exists cannot tell one builder from another, so the builders are run and the
  // journal shows which ones came back.
  EXPECT_EQ(journal, (Journal{"kept scene", "kept template"}));
}

TEST_F(SceneTest, ResourcesByPathAreTypedData) {
  struct BuildConst {
    int environment = 0;
  };
  engine::Resources::Add("BuildConstData", BuildConst{3});
  engine::AnimationClip clip{"deal", 1.0, false, {{0.0, "alpha", 0, ""}, {1.0, "alpha", 1, ""}}};
  engine::Resources::Add("anim/deal", clip);
  // ASSERT ends the test on null, before the next line dereferences the result.
  ASSERT_NE(engine::Resources::Load<BuildConst>("BuildConstData"), nullptr);
  EXPECT_EQ(engine::Resources::Load<BuildConst>("BuildConstData")->environment, 3);
  EXPECT_EQ(engine::Resources::Load<engine::AnimationClip>("anim/deal")->keys.size(), 2u);
  // Asking for a stored name with another type gives null, the same answer as for a missing name.
  EXPECT_EQ(engine::Resources::Load<int>("BuildConstData"), nullptr);  // wrong type
  EXPECT_EQ(engine::Resources::Load<int>("missing"), nullptr);
  // A path that climbs with .. or starts at the root gives no bytes.
  EXPECT_FALSE(engine::Resources::LoadBytes("../etc/passwd"));
  EXPECT_FALSE(engine::Resources::LoadBytes("/etc/passwd"));
}

}  // namespace
}  // namespace enginetest
