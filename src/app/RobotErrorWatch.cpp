#include "app/RobotErrorWatch.h"

#include <optional>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestDriver.h"
#include "server/ErrorController.h"
#include "services/Records.h"
#include "services/Services.h"
#include "table/OnlineTable.h"

namespace daifugo::app {
namespace {

bool ErrorSceneActive() {
  return engine::SceneManager::activeSceneName() == ErrorController::kSceneName;
}

// The mode and the message, on one line.
std::string ErrorLine() {
  return "the error scene took over: mode " +
         std::to_string(static_cast<int>(ErrorController::mode())) + " \"" +
         ErrorController::errorMessage() + "\"";
}

// The error scene offers the online game back, and the robot was not left idle to be
// disconnected.
bool ResumeOffered() {
  return ErrorController::mode() == ErrorController::Mode::TitleOrResume &&
         OnlineTable::settings().robotIdleFromRound == 0;
}

}  // namespace

void RobotErrorWatch::Install(bool online) {
  engine::Object* o = engine::Object::Create("RobotErrorWatch");
  o->KeepAcrossSceneLoads();
  o->AddComponent<RobotErrorWatch>()->online_ = online;
}

void RobotErrorWatch::Start() {
  watch_ = Watch();
}

void RobotErrorWatch::Fail(const std::string& what) {
  engine::Logger::Write(engine::LogType::Error, "robot: " + what);
  if (engine::Application* app = engine::Application::Current()) app->Quit(1);
}

engine::Task RobotErrorWatch::Watch() {
  {
    engine::Until error(ErrorSceneActive);
    co_await error;
  }
  const std::string what = ErrorLine();
  if (!online_ || !ResumeOffered()) {
    Fail(what);
    co_return;
  }
  engine::Logger::Write(engine::LogType::Log, "robot: " + what + "; resume");
  engine::Task resume = PressResume();
  co_await resume;
  Fail(resumeEnd_);
}

// Back to the lobby as a player wanting the game back: the lobby's start sends the game's
// report and asks for the room again. The run ends once that is decided: the room is gone
// (the resume flag cleared), the table is back, or another error took over.
engine::Task RobotErrorWatch::PressResume() {
  for (;;) {
    const std::string now = engine::SceneManager::activeSceneName();
    if (!now.empty() && now != ErrorController::kSceneName) break;
    engine::Object* controller = engine::Object::FindWithTag("GameController");
    ErrorController* scene = controller ? controller->GetComponent<ErrorController>() : nullptr;
    engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
    const engine::Object* button = scene ? scene->buttonResume.get() : nullptr;
    if (ui != nullptr && button != nullptr && button->activeInHierarchy()) {
      if (const std::optional<engine::Vec2f> point =
              engine::ui::UiTestDriver::ScreenPointOf(*button)) {
        ui->input().InjectDown(*point);
        co_await engine::NextFrame();
        ui->input().InjectUp(*point);
      }
    }
    co_await engine::Seconds(0.5);
  }
  {
    engine::Until decided([] {
      const std::string scene = engine::SceneManager::activeSceneName();
      return scene == ErrorController::kSceneName || scene == "Game" ||
             (scene == "Lobby" && !services::Services::Record().HasResumeData());
    });
    co_await decided;
  }
  const std::string scene = engine::SceneManager::activeSceneName();
  resumeEnd_ = scene == "Lobby" ? "back in the lobby, the room is gone and the resume flag cleared"
                                : "after the resume: scene " + scene;
}

}  // namespace daifugo::app
