/*
 * Keeps named builder functions in a process-wide map and runs one to make an object tree.
 * Instantiate opens a creation batch, creates the root, runs the builder and then places the tree.
 * The batch closes last, on return, so the objects do not come alive before they are placed.
 */
#include "engine/Templates.h"

#include <map>
#include <stdexcept>

#include "engine/Application.h"

namespace engine {
namespace {

// Built on first use, so a registration made by another file's static initialiser finds a ready
// map.
Templates::Registrations& Registry() {
  static Templates::Registrations registry;
  return registry;
}

// Ends a creation batch on every path out of Instantiate.
class BatchScope {
 public:
  explicit BatchScope(World& world) : world_(world) { world_.BeginBatch(); }
  ~BatchScope() { world_.EndBatch(); }
  BatchScope(const BatchScope&) = delete;
  BatchScope& operator=(const BatchScope&) = delete;

 private:
  World& world_;
};

}  // namespace

void Templates::Register(std::string name, Builder builder) {
  Registry()[std::move(name)] = std::move(builder);
}

bool Templates::Exists(std::string_view name) {
  return Registry().contains(name);
}

std::vector<std::string> Templates::RegisteredNames() {
  std::vector<std::string> out;
  for (const auto& [name, builder] : Registry()) out.push_back(name);
  return out;
}

Templates::Registrations Templates::Save() {
  return Registry();
}

void Templates::Restore(Registrations saved) {
  Registry() = std::move(saved);
}

Object* Templates::Instantiate(std::string_view name, Object* parent, bool resetTransform) {
  auto it = Registry().find(name);
  if (it == Registry().end()) throw std::out_of_range("no template named " + std::string(name));
  const Builder builder = it->second;  // a builder may register templates itself
  World& world = Application::Get().world();
  BatchScope batch(world);
  Object* root = Object::Create(std::string(name));
  try {
    builder(*root);
  } catch (...) {
    // Runs while the batch is still open, so the half-built root has been destroyed before the
    // batch ends.
    Object::Destroy(root);
    throw;
  }
  // A parent that is already destroyed counts as none, and the new tree then stays without a
  // parent.
  if (parent && !parent->destroyed()) {
    root->SetParent(parent, false);
    root->SetLayer(parent->layer());
  }
  if (resetTransform) root->ResetTransform();
  return root;
}

}  // namespace engine
