#pragma once
// The controller of the "Title" scene, the hub of the app. Its start-up runs under a touch
// blocker: the rejected-name notice, then the blocker goes, the boot counter is cleared and the
// buttons work. The start button leads to a practice match ("Game"); the other buttons lead
// to the history, ranking, friends, rules and options scenes.

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "services/LobbyMode.h"

namespace daifugo {

class TitleController : public engine::Component {
 public:
  static constexpr std::string_view kSceneName = "Title";
  static constexpr std::string_view kPracticeScene = "Game";
  static constexpr std::string_view kNgNameMessage =
      "使用できない文字が検出されたため\r\nユーザー名が変更されました。\r\n\r\nユーザー名の変更は「"
      "オプション」\r\nより行なってください。";
  static constexpr int kDesignWidth = 480;
  static constexpr int kDesignHeight = 852;

  engine::Ref<engine::Object> colliderOverlay;
  bool initlized = false;

  // Changes to levelName once the start-up has finished.
  void LoadLevel(const std::string& levelName);
  void OnButtonStart();
  void OnButtonKiroku() { LoadLevel("History"); }
  void OnButtonRanking() { LoadLevel("Ranking"); }
  void OnButtonFriend() { LoadLevel("Friends"); }
  void OnButtonRule() { LoadLevel("Rule"); }
  void OnButtonOption() { LoadLevel("Config"); }
  // Sets the lobby mode and changes to "Lobby" (the mode choices and the friends-mode window).
  void LoadLobby(services::LobbyMode mode);

  // Builds the scene: the UI root, the title, the buttons, the touch blocker and the
  // controller tagged "GameController" (registered as "Title" by the app).
  static void BuildScene();

 protected:
  void Start() override;

 private:
  engine::Task StartUp();
};

}  // namespace daifugo
