// The controller of the "Config" scene: the profile (icon and name), one row per setting,
// and the buttons for the account transfer, news, tutorial, help, FAQ, support mail and the
// chat phrases. Rows change the settings in memory at once; leaving by the back button saves
// them, uploads the profile changes after the once-a-day question and goes to "Title".
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Task.h"

namespace engine {
class AudioClip;
}
namespace engine::ui {
class Label;
}

namespace daifugo {

class Config;
class ConfigField;
class UserIconInput;
class UserNameInput;

class ConfigController : public engine::Component {
 public:
  static constexpr std::string_view kSceneName = "Config";
  static constexpr std::string_view kTips =
      "項目名をタップすると説明が表示されます。ユーザーアイコンやユーザー名はタップで変更することができます。";
  static constexpr std::string_view kTutorialQuestion =
      "【大富豪の遊び方】\r\n\r\n大富豪の遊び方についての\r\n[FFFF00][チュートリアル][FFFFFF]を見ますか？";
  static constexpr std::string_view kChangeQuestion =
      "アイコンや名前の変更は\r\nそれぞれ１日１回までです。\r\n\r\n変更してよろしいですか？";
  static constexpr std::string_view kHelpPath = "/help.html";
  static constexpr std::string_view kFaqPath = "/index.php/view_help";

  UserIconInput* userIconInput = nullptr;
  UserNameInput* userNameInput = nullptr;
  ConfigField* fieldSound = nullptr;
  ConfigField* fieldBgm = nullptr;
  ConfigField* fieldSe = nullptr;
  ConfigField* fieldVibration = nullptr;
  ConfigField* fieldBanner = nullptr;
  std::shared_ptr<engine::AudioClip> seChange;
  engine::ui::Label* tips = nullptr;
  Config* config = nullptr;
  double seInterval = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void OnButtonBack();
  void OnButtonHikitugi();
  void OnButtonNews();
  void OnButtonTutorial();
  void OnButtonHelp();
  void OnButtonFAQ();
  void OnButtonSupport();
  void OnButtonChat();

  // The start-up has finished (the buttons work from then on).
  bool initialized() const { return initialized_; }
  bool leaving() const { return leaving_; }

  // Builds the scene (registered as "Config" by the app).
  static void BuildScene();

 private:
  engine::Task StartUp();
  engine::Task Leave();
  // Brings the push registration in line with the setting.
  engine::Task SyncPushRegistration();
  void OnChangeSound();
  void OnChangeBgm();
  void OnChangeSe();
  void OnChangeVibration();
  void OnChangeBanner();

  bool initialized_ = false;
  bool leaving_ = false;
};

}  // namespace daifugo
