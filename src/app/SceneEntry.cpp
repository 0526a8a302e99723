/*
 * Runs the status request from a scene of one object and, if it succeeds, loads the scene kept by
 * SceneCommandLine. After a failure it logs an error and loads nothing itself.
 */
#include "app/SceneEntry.h"

#include "app/SceneCommandLine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "server/ConnectorGetStatus.h"

namespace daifugo::app {

void SceneEntry::BuildScene() {
  engine::Object::Create("SceneEntry")->AddComponent<SceneEntry>();
}

void SceneEntry::Start() {
  run_ = Run();
}

engine::Task SceneEntry::Run() {
  auto* status = object().AddComponent<ConnectorGetStatus>();
  engine::Task request = status->Connect({}, false);
  co_await request;
  // The result is read before the connector is destroyed, since the component must not be used
  // afterwards.
  const bool ok = status->isResultOk();
  engine::Object::Destroy(status);
  if (!ok) {
    engine::Logger::Write(engine::LogType::Error, "scene start: the status request failed");
    co_return;
  }
  if (const std::optional<std::string> scene = SceneCommandLine::scene()) {
    engine::SceneManager::LoadScene(*scene);
  }
}

}  // namespace daifugo::app
