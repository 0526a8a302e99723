#include "app/LobbyCommandLine.h"

#include <optional>

#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/Task.h"
#include "engine/sdk/VoiceMicrophone.h"
#include "engine/sdk/VoiceOutput.h"
#include "screens/TransitionScene.h"
#include "screens/title/TitleController.h"
#include "services/LobbyMode.h"

namespace daifugo::app {
namespace {

std::optional<services::LobbyMode> g_mode;

std::optional<services::LobbyMode> ParseMode(std::string_view text) {
  if (text == "zenkoku") return services::LobbyMode::Zenkoku;
  if (text == "friends") return services::LobbyMode::Friends;
  if (text == "password") return services::LobbyMode::Password;
  if (text == "practice") return services::LobbyMode::Standalone;
  return std::nullopt;
}

// Waits until the title's buttons work, then enters the lobby once.
class LobbyStarter : public engine::Component {
 protected:
  void Start() override { Run(); }

 private:
  engine::Task Run() {
    auto* title = object().GetComponent<TitleController>();
    if (title == nullptr || !g_mode) co_return;
    // The change to the title must have ended too, or the next change is refused.
    {
      engine::Until ready([title] { return title->initlized && !TransitionScene::IsActive(); });
      co_await ready;
    }
    const services::LobbyMode mode = *g_mode;
    g_mode.reset();
    title->LoadLobby(mode);
  }
};

}  // namespace

std::vector<std::string> LobbyCommandLine::Configure(std::vector<std::string> args,
                                                     std::string* error) {
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--lobby" && hasValue) {
      g_mode = ParseMode(args[++i]);
      if (!g_mode && error) *error = "--lobby needs zenkoku, friends, password or practice";
    } else if (a == "--voice-source" && hasValue) {
      const auto tone = engine::sdk::VoiceToneSource::Parse(args[++i]);
      if (!tone && error) *error = "--voice-source needs tone or tone:HZ (20 to 20000)";
      engine::sdk::VoiceMicrophone::SetToneSource(tone);
    } else if (a == "--voice-record" && hasValue) {
      engine::sdk::VoiceOutput::SetRecordFile(args[++i]);
    } else {
      rest.push_back(a);
    }
  }
  return rest;
}

void LobbyCommandLine::Install() {
  if (!g_mode) return;
  engine::SceneManager::Register(std::string(TitleController::kSceneName), [] {
    TitleController::BuildScene();
    if (engine::Object* controller = engine::Object::FindWithTag("GameController")) {
      controller->AddComponent<LobbyStarter>();
    }
  });
}

}  // namespace daifugo::app
