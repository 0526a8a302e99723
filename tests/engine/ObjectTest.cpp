// Scene objects: hierarchy, lookups, transform and references.
#include "EngineFixture.h"
#include "engine/Ref.h"

namespace enginetest {
namespace {

using engine::Object;
using engine::Ref;
using engine::Vec3;

class ObjectTest : public EngineTest {};

// A component with no hooks, used to check lookups and references.
class Marker : public engine::Component {
 public:
  int value = 0;
};
// Derived only so that a search for Marker has to match by base type.
class SubMarker : public Marker {};

TEST_F(ObjectTest, FindByNamePathAndTagSkipsInactiveAndDestroyed) {
  Object* ui = Object::Create("UIRoot");
  Object* dialog = Object::Create("Dialog", ui);
  Object* button = Object::Create("Button", dialog);
  Object* ctrl = Object::Create("Controller");
  ctrl->SetTag("GameController");

  // A bare name matches at any depth, while a name with slashes is followed step by step from a
  // root.
  EXPECT_EQ(Object::Find("Button"), button);
  EXPECT_EQ(Object::Find("UIRoot/Dialog/Button"), button);
  EXPECT_EQ(Object::Find("Dialog/Button"), nullptr);  // a path starts at a root
  EXPECT_EQ(ui->FindChild("Dialog/Button"), button);
  EXPECT_EQ(Object::FindWithTag("GameController"), ctrl);
  EXPECT_EQ(button->path(), "UIRoot/Dialog/Button");

  dialog->SetActive(false);
  // The button's own flag is still on; it is skipped because its parent is inactive.
  EXPECT_EQ(Object::Find("Button"), nullptr);
  EXPECT_EQ(ui->FindChild("Dialog/Button"), button);  // child lookup sees inactive ones
  ctrl->SetActive(false);
  EXPECT_EQ(Object::FindWithTag("GameController"), nullptr);
  // Activated again so that the next failed lookup can only come from Destroy.
  ctrl->SetActive(true);
  Object::Destroy(ctrl);
  EXPECT_EQ(Object::FindWithTag("GameController"), nullptr);
}

TEST_F(ObjectTest, GetComponentFamily) {
  Object* root = Object::Create("root");
  Object* mid = Object::Create("mid", root);
  Object* leaf = Object::Create("leaf", mid);
  auto* sub = leaf->AddComponent<SubMarker>();
  auto* top = root->AddComponent<Marker>();

  EXPECT_EQ(leaf->GetComponent<Marker>(), sub);            // by base type
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), top);  // itself first
  // mid carries no Marker itself, so the search goes on down to the leaf.
  EXPECT_EQ(mid->GetComponentInChildren<Marker>(), sub);
  EXPECT_EQ(leaf->GetComponentInParent<Marker>(), sub);
  EXPECT_EQ(mid->GetComponentInParent<Marker>(), top);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 2u);

  mid->SetActive(false);
  // Turning mid off hides its whole subtree from the search unless inactive objects are asked for
  // with true.
  EXPECT_EQ(mid->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(mid->GetComponentInChildren<Marker>(true), sub);
  Object::Destroy(sub);
  EXPECT_EQ(leaf->GetComponent<Marker>(), nullptr);  // at once, not at the frame's end
}

TEST_F(ObjectTest, RefReadsNoneFromDestroyAndMemoryLastsTheFrame) {
  Object* o = Object::Create("o");
  auto* m = o->AddComponent<Marker>();
  Ref<Object> ro(o);
  Ref<Marker> rm(m);
  // A reference converts to one of its base type and dies together with the component.
  Ref<engine::Component> rc = rm;
  ASSERT_TRUE(ro);
  ASSERT_EQ(rc.get(), m);

  Object::Destroy(o);
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rm);
  EXPECT_FALSE(rc);
  // Access through a dead reference throws instead of touching the object.
  EXPECT_THROW(rm->value = 1, engine::NullReference);
  m->value = 2;  // raw pointers stay valid until the end of the frame
  EXPECT_TRUE(o->destroyed());

  app->RunFrame();
  // The slot is recycled by new objects; the old handles still read none.
  for (int i = 0; i < 8; ++i) Object::Create("new")->AddComponent<Marker>();
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rm);
}

TEST_F(ObjectTest, ChildrenOfDestroyedObjectGoWithIt) {
  Object* p = Object::Create("p");
  Object* c = Object::Create("c", p);
  Ref<Object> rc(c);
  Object::Destroy(p);
  EXPECT_FALSE(rc);
  EXPECT_TRUE(Object::Roots().empty());
  // The frame has not ended, so p still points to valid memory although the object is destroyed.
  Object* late = Object::Create("late", p);  // a dead parent makes a root
  EXPECT_EQ(late->parent(), nullptr);
  app->RunFrame();
  EXPECT_EQ(Object::Roots().size(), 1u);
}

TEST_F(ObjectTest, WorldTransformAndReparentKeepingWorldPosition) {
  Object* a = Object::Create("a");
  a->SetLocalPosition({100, 50, 0});
  a->SetLocalEulerAngles({0, 0, 90});
  a->SetLocalScale({2, 2, 1});
  Object* b = Object::Create("b", a);
  // The offset (10, 0) is scaled to (20, 0), turned by 90 degrees to (0, 20) and moved by (100,
  // 50), which gives (100, 70).
  b->SetLocalPosition({10, 0, 0});
  // Scaled by 2, turned a quarter to the left, moved by a's position.
  EXPECT_TRUE(NearlyEqual(b->position(), {100, 70, 0}));
  EXPECT_TRUE(NearlyEqual(a->InverseTransformPoint({100, 70, 0}), {10, 0, 0}));
  EXPECT_TRUE(NearlyEqual(b->eulerAngles(), {0, 0, 90}));

  Object* c = Object::Create("c");
  c->SetLocalPosition({-20, 5, 0});
  b->SetParent(c);  // keeps world position
  EXPECT_TRUE(NearlyEqual(b->position(), {100, 70, 0}));
  // c is neither turned nor scaled, so the local position is the difference: 100 + 20 = 120 and 70
  // - 5 = 65.
  EXPECT_TRUE(NearlyEqual(b->localPosition(), {120, 65, 0}));
  EXPECT_TRUE(NearlyEqual(b->eulerAngles(), {0, 0, 90}));
  EXPECT_TRUE(NearlyEqual(b->lossyScale(), {2, 2, 1}));

  b->SetParent(a, false);  // keeps local values
  // The same local values under a now mean another place: (120, 65) doubles to (240, 130), turns
  // to (-130, 240) and lands at (-30, 290).
  EXPECT_TRUE(NearlyEqual(b->localPosition(), {120, 65, 0}));
  EXPECT_EQ(a->childCount(), 1u);
  EXPECT_EQ(c->childCount(), 0u);

  // A point from b's space into c's space.
  const Vec3 inC = b->PointInto(c, {0, 0, 0});
  // With no turn or scale on c, entering its space is a plain subtraction, here (-30, 290) - (-20,
  // 5) = (-10, 285).
  EXPECT_TRUE(NearlyEqual(inC, b->position() - c->position()));
  // b is a child of a, so this would close a cycle in the tree.
  EXPECT_THROW(a->SetParent(b), std::invalid_argument);
}

TEST_F(ObjectTest, EulerAnglesRoundTrip) {
  const std::vector<Vec3> angles = {{0, 0, 0}, {0, 0, 270}, {30, 45, 60}, {10, 200, 350}};
  for (const Vec3& e : angles) {
    const Vec3 back = engine::Quat::FromEuler(e).ToEuler();
    const Vec3 again = engine::Quat::FromEuler(back).Rotate({1, 2, 3});
    // Different angle triples can describe the same rotation, so the test compares what both do to
    // a vector rather than the angles themselves.
    EXPECT_TRUE(NearlyEqual(again, engine::Quat::FromEuler(e).Rotate({1, 2, 3}), 1e-3f))
        << e.x << "," << e.y << "," << e.z;
  }
  // A plain turn about z must come back as 270, not as the equal turn of -90.
  EXPECT_TRUE(NearlyEqual(engine::Quat::FromEuler({0, 0, 270}).ToEuler(), {0, 0, 270}, 1e-3f));
}

TEST_F(ObjectTest, ActivationReachesDescendantsAndReparenting) {
  Object* p = Object::Create("p");
  Object* c = Object::Create("c", p);
  p->SetActive(false);
  EXPECT_FALSE(c->activeInHierarchy());
  // Becoming a root frees the child from the inactive parent, as its own flag was never switched
  // off.
  c->SetParent(nullptr);
  EXPECT_TRUE(c->activeInHierarchy());
  c->SetParent(p);
  EXPECT_FALSE(c->activeInHierarchy());
  // Coming back to a parent with no other children puts it at index 0.
  EXPECT_EQ(c->siblingIndex(), 0u);
}

}  // namespace
}  // namespace enginetest
