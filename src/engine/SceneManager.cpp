/*
 * Keeps scene builders in one process-wide registry and turns load requests into either an
 * immediate load or an entry in the application's request queue. Both load calls check the name
 * first, so a builder has to be registered before its scene is asked for. A queue entry carries
 * the name, an optional operation and the earliest frame for the switch.
 */
#include "engine/SceneManager.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/SceneRegistry.h"

namespace engine {

SceneRegistry& SceneRegistry::Instance() {
  static SceneRegistry registry;
  return registry;
}

void SceneManager::Register(std::string name, Builder builder) {
  SceneRegistry::Instance().Register(std::move(name), std::move(builder));
}

// A name registered with an empty function also counts as unregistered, since the test is whether
// the builder can be called.
bool SceneManager::IsRegistered(std::string_view name) {
  return static_cast<bool>(SceneRegistry::Instance().Find(name));
}

std::vector<std::string> SceneManager::RegisteredNames() {
  std::vector<std::string> out;
  for (const auto& [name, builder] : SceneRegistry::Instance().all()) out.push_back(name);
  return out;
}

SceneManager::Registrations SceneManager::Save() {
  return SceneRegistry::Instance().all();
}

void SceneManager::Restore(Registrations saved) {
  SceneRegistry::Instance().Replace(std::move(saved));
}

void SceneManager::LoadScene(std::string_view name) {
  Application& app = Application::Get();
  if (!IsRegistered(name)) {
    LogError("no scene named " + std::string(name));
    return;
  }
  if (!app.inFrame()) {
    app.LoadSceneNow(std::string(name));
    return;
  }
  // There is no operation to complete, and 0 sets no earliest frame, unlike the asynchronous
  // request below.
  app.sceneRequests_.push_back({std::string(name), std::nullopt, 0});
}

AsyncOperation SceneManager::LoadSceneAsync(std::string_view name) {
  Application& app = Application::Get();
  AsyncOperation op;
  if (!IsRegistered(name)) {
    LogError("no scene named " + std::string(name));
    // Completed at once, so a task that awaits the operation does not wait forever.
    op.Complete();
    return op;
  }
  // Never within the asking frame, so the caller sees the operation in flight first.
  app.sceneRequests_.push_back({std::string(name), op, app.frameCount() + 1});
  op.SetProgress(0.5f);
  return op;
}

std::string SceneManager::activeSceneName() {
  auto* app = Application::Current();
  return app ? app->activeScene_ : std::string();
}

}  // namespace engine
