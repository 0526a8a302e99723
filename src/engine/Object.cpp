/*
 * Implements a named node of the object tree: lookup by name, path or tag, re-parenting,
 * transforms and message delivery to components. Creation, destruction, activation and moves go
 * through the application's World, whereas the static lookups return an empty result when there is
 * no application. Only local position, rotation and scale are stored; world values are worked out
 * on demand through the parents.
 */
#include "engine/Object.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/HandleTable.h"
#include "engine/Log.h"

namespace engine {
namespace {

World& TheWorld() {
  return Application::Get().world();
}

// Divides axis by axis; a zero scale axis maps to zero rather than infinity.
Vec3 SafeDivide(Vec3 a, Vec3 b) {
  auto div = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
  return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}
Vec3 Multiply(Vec3 a, Vec3 b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}

Object* FindActiveByName(Object& object, std::string_view name) {
  // An inactive object hides its whole subtree. The search is depth first, a parent before its
  // children, and the first match wins.
  if (!object.activeInHierarchy()) return nullptr;
  if (object.name() == name) return &object;
  for (Object* child : object.children()) {
    if (Object* hit = FindActiveByName(*child, name)) return hit;
  }
  return nullptr;
}

void CollectTagged(Object& object, std::string_view tag, std::vector<Object*>& out,
                   bool firstOnly) {
  // With firstOnly, a hit already in the list ends the rest of the walk.
  if (!object.activeInHierarchy() || (firstOnly && !out.empty())) return;
  if (object.CompareTag(tag)) out.push_back(&object);
  for (Object* child : object.children()) CollectTagged(*child, tag, out, firstOnly);
}

}  // namespace

Object::Object(std::string name) : name_(std::move(name)) {}

Object::~Object() {
  // Handles to this object read as none before its components are torn down, so their destructors
  // cannot reach it through one.
  HandleTable::Instance().Invalidate(handle_);
  components_.clear();
  // Children are held by raw pointer and owned here; each deletes its own children in turn. This
  // destructor does not edit the parent's list, so deleting a child leaves the loop intact.
  for (Object* child : children_) delete child;
}

Object* Object::Create(std::string name, Object* parent) {
  return TheWorld().CreateObject(std::move(name), parent);
}

void Object::Destroy(Object* object) {
  if (object) TheWorld().Destroy(*object);
}

void Object::Destroy(Component* component) {
  if (component) TheWorld().Destroy(*component);
}

Object* Object::Find(std::string_view nameOrPath) {
  Application* app = Application::Current();
  if (!app || nameOrPath.empty()) return nullptr;
  const auto slash = nameOrPath.find('/');
  if (slash == std::string_view::npos) {
    for (Object* root : app->world().roots()) {
      if (Object* hit = FindActiveByName(*root, nameOrPath)) return hit;
    }
    return nullptr;
  }
  const std::string_view first = nameOrPath.substr(0, slash);
  for (Object* root : app->world().roots()) {
    if (root->name() != first || !root->activeInHierarchy()) continue;
    // For "A/B/C" the root must be named A and FindChild gets "B/C". FindChild ignores activity,
    // so the hit is checked afterwards, and a failure moves on to the next root of that name.
    Object* hit = root->FindChild(nameOrPath.substr(slash + 1));
    if (hit && hit->activeInHierarchy()) return hit;
  }
  return nullptr;
}

Object* Object::FindWithTag(std::string_view tag) {
  Application* app = Application::Current();
  if (!app) return nullptr;
  std::vector<Object*> out;
  for (Object* root : app->world().roots()) {
    CollectTagged(*root, tag, out, true);
    if (!out.empty()) return out.front();
  }
  return nullptr;
}

std::vector<Object*> Object::FindAllWithTag(std::string_view tag) {
  std::vector<Object*> out;
  if (Application* app = Application::Current()) {
    for (Object* root : app->world().roots()) CollectTagged(*root, tag, out, false);
  }
  return out;
}

std::vector<Object*> Object::Roots() {
  Application* app = Application::Current();
  return app ? app->world().roots() : std::vector<Object*>{};
}

std::string Object::path() const {
  std::string out = name_;
  for (const Object* o = parent_; o; o = o->parent_) out = o->name_ + "/" + out;
  return out;
}

Object* Object::root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

void Object::KeepAcrossSceneLoads() {
  // The flag is set on and read from the root, so a whole tree gives one answer, and an object
  // moved elsewhere takes on that of its new root.
  root()->kept_ = true;
}

bool Object::keptAcrossSceneLoads() const {
  const Object* o = this;
  while (o->parent_) o = o->parent_;
  return o->kept_;
}

void Object::SetActive(bool active) {
  TheWorld().SetActive(*this, active);
}

void Object::SetParent(Object* parent, bool keepWorldPosition) {
  if (parent == parent_) return;
  // A cycle would make the walks up the parents, as in path and root, run without end.
  if (parent && (parent == this || parent->IsChildOf(this))) {
    throw std::invalid_argument("an object cannot become a child of itself or its descendant");
  }
  // World values depend on the parent chain, so they must be read before the move changes it.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  TheWorld().MoveInHierarchy(*this, parent);
  // Without keepWorldPosition the local values stay as they are and now apply relative to the new
  // parent.
  if (!keepWorldPosition) return;
  SetPosition(worldPos);
  SetRotation(worldRot);
  // A world scale of 6 under a parent scale of 2 gives a local 3; a parent axis of 0 gives 0.
  localScale_ = parent_ ? SafeDivide(worldScale, parent_->lossyScale()) : worldScale;
}

Object* Object::FindChild(std::string_view path) const {
  const Object* at = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    for (const Object* child : at->children_) {
      // The first child of that name is followed without backtracking: if two are named A, "A/B"
      // looks for B only in the first.
      if (child->name_ == part) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  // An empty path takes no step and yields null, not this object.
  return at == this ? nullptr : const_cast<Object*>(at);
}

std::size_t Object::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : Application::Get().world().roots();
  return static_cast<std::size_t>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Object::SetSiblingIndex(std::size_t index) {
  auto& list = parent_ ? parent_->children_ : TheWorld().mutableRoots();
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // The index is clamped after the removal, so it counts the other siblings: in a list of four,
  // index 9 becomes 3, the end.
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), this);
}

bool Object::IsChildOf(const Object* ancestor) const {
  for (const Object* o = parent_; o; o = o->parent_) {
    if (o == ancestor) return true;
  }
  return false;
}

void Object::ResetTransform() {
  localPosition_ = Vec3::Zero();
  localEuler_ = Vec3::Zero();
  localScale_ = Vec3::One();
}

Vec3 Object::position() const {
  // Recursive: the parent's TransformPoint asks for its own position, and so on up to the root.
  // Deep trees therefore pay for several walks per call.
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Object::SetPosition(Vec3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quat Object::rotation() const {
  const Quat local = localRotation();
  return parent_ ? parent_->rotation() * local : local;
}

void Object::SetRotation(Quat world) {
  // Solves parent * local = world for the local rotation, the reverse of rotation().
  SetLocalRotation(parent_ ? parent_->rotation().Inverse() * world : world);
}

Vec3 Object::lossyScale() const {
  return parent_ ? Multiply(parent_->lossyScale(), localScale_) : localScale_;
}

Vec3 Object::TransformPoint(Vec3 local) const {
  // Scale, then rotation, then translation: at position (10, 0, 0) with scale 2 and no rotation,
  // (1, 0, 0) becomes (12, 0, 0).
  return position() + rotation().Rotate(Multiply(lossyScale(), local));
}

Vec3 Object::InverseTransformPoint(Vec3 world) const {
  // Undoes TransformPoint in reverse order: (12, 0, 0) goes to (2, 0, 0) and then to (1, 0, 0).
  return SafeDivide(rotation().Inverse().Rotate(world - position()), lossyScale());
}

Vec3 Object::PointInto(const Object* other, Vec3 local) const {
  const Vec3 world = TransformPoint(local);
  return other ? other->InverseTransformPoint(world) : world;
}

void Object::Attach(std::unique_ptr<Component> component) {
  TheWorld().Attach(*this, std::move(component));
}

bool Object::IsDead(const Component& c) {
  return c.destroyed();
}

void Object::SendMessage(std::string_view method, std::string_view argument) {
  // The count is fixed first, so components appended by a handler miss this message; the second
  // bound in the loop covers a list that shrinks meanwhile.
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count && i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroyed()) continue;
    // A component that throws is logged, and the ones after it still get the message.
    try {
      c.OnMessage(method, argument);
    } catch (...) {
      detail::LogCaughtException(std::current_exception(),
                                 c.TypeName() + ".OnMessage(" + std::string(method) + ")");
    }
  }
}

}  // namespace engine
