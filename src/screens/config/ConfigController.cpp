/*
 * Builds the settings scene and runs it: BuildScene lays out the profile, rows and buttons and
 * stores the parts the controller needs, StartUp attaches the change handlers a frame later, and
 * Leave ends the screen. A row writes its new value into the shared Config before it raises
 * onChangeParam, so the OnChange handlers read the value back from config and only apply its
 * effect. The OnButton handlers do nothing until initialized_ is set, and leaving_ keeps the back
 * button from starting a second Leave.
 */
#include "screens/config/ConfigController.h"

#include <string>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextureWidget.h"
#include "foundation/Utility.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/storage/Config.h"
#include "foundation/ui/BackkeyBinding.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/DialogConnecting.h"
#include "foundation/ui/SceneRoot.h"
#include "foundation/ui/ScreenFitters.h"
#include "foundation/ui/TemplateCache.h"
#include "foundation/ui/UiBuild.h"
#include "screens/AppVersion.h"
#include "screens/CheckPermissionVoiceChat.h"
#include "screens/chat/WindowChatConfig.h"
#include "screens/config/ConfigField.h"
#include "screens/config/ConfigFieldBool.h"
#include "screens/config/ConfigFieldPopup.h"
#include "screens/config/ConfigFieldSlider.h"
#include "screens/config/ConfigRowBuild.h"
#include "screens/config/DialogConfirmIcon.h"
#include "screens/config/PreviewTone.h"
#include "screens/config/UserIconInput.h"
#include "screens/config/UserNameInput.h"
#include "screens/push/CheckPermissionPushNotification.h"
#include "screens/push/PushNotificationManager.h"
#include "screens/title/DialogNews.h"
#include "screens/tutorial/TutorialController.h"
#include "server/AppServerData.h"
#include "server/URLDefinition.h"
#include "server/WindowHikitugiCode.h"
#include "services/Ads.h"
#include "services/Screens.h"
#include "services/Services.h"

namespace daifugo {

using services::Services;

void ConfigController::Awake() {
  config = &Config::instance();
  // The handlers below use the result of TemplateCache::OfScene() without a null check, so the
  // scene needs a cache before a button can be pressed.
  if (object().GetComponent<TemplateCache>() == nullptr) object().AddComponent<TemplateCache>();
  // The own icon shows here even when the server marked it bad or locked.
  AppServerData::instance().SetBlockIconIfBad(false);
}

void ConfigController::Start() {
  StartUp();
}

// Covers the exits that bypass Leave, such as the tutorial, which loads its scene without setting
// leaving_. Leave restores the icon block itself before it loads "Title", so it is not repeated
// here.
void ConfigController::OnDestroy() {
  if (!leaving_) AppServerData::instance().SetBlockIconIfBad(true);
}

engine::Task ConfigController::StartUp() {
  SoundManager::PlayBGM(SoundManager::BGM_TITLE);
  co_await engine::NextFrame();
  // A field that was not built is skipped. The listener copies the handler pointer because it
  // outlives this coroutine's locals.
  auto listen = [this](ConfigField* field, void (ConfigController::*handler)()) {
    if (field != nullptr) field->onChangeParam += [this, handler] { (this->*handler)(); };
  };
  listen(fieldSound, &ConfigController::OnChangeSound);
  listen(fieldBgm, &ConfigController::OnChangeBgm);
  listen(fieldSe, &ConfigController::OnChangeSe);
  listen(fieldVibration, &ConfigController::OnChangeVibration);
  listen(fieldBanner, &ConfigController::OnChangeBanner);
  if (tips != nullptr) tips->SetText(std::string(kTips));
  // Set last, so that a button accepted by its handler finds the listeners and the tips in place.
  initialized_ = true;
}

// The master switch reuses the volume handlers. With music above 0, OnChangeBgm starts or mutes it
// and no preview tone is played; with music at 0 and effects above 0, OnChangeSe plays the tone if
// sound is now on. With both volumes at 0 there is nothing to do. OnChangeBgm does not sync the UI
// sound, hence the extra call in the first branch.
void ConfigController::OnChangeSound() {
  if (config->soundBgm > 0) {
    if (SoundManager* sound = SoundManager::Shared()) sound->SyncUiSound();
    OnChangeBgm();
  } else if (config->soundSe > 0) {
    OnChangeSe();
  }
}

void ConfigController::OnChangeBgm() {
  if (config->sound && config->soundBgm > 0)
    SoundManager::PlayBGM(SoundManager::BGM_TITLE);
  else
    SoundManager::MuteBGM(true);
}

void ConfigController::OnChangeSe() {
  if (SoundManager* sound = SoundManager::Shared()) sound->SyncUiSound();
  const double now = engine::Time::time();
  // A preview plays only after the previous one has run its length, so a dragged slider does not
  // stack tones. With a clip of 0.5 s played at 10.0, seInterval becomes 10.5: a change at 10.3 is
  // silent, one at 10.6 sounds. The UI sound above is synced in either case.
  if (!config->sound || config->soundSe <= 0 || now <= seInterval || !seChange) return;
  SoundManager::PlaySe(seChange);
  seInterval = now + seChange->lengthSeconds();
}

void ConfigController::OnChangeVibration() {
  // Buzzes once as a sample when the setting is switched on; switching it off has no immediate
  // effect.
  if (config->vibration) SoundManager::Vibrate();
}

void ConfigController::OnChangeBanner() {
  // The banner is requested only when switched on, before it is made visible; switching off merely
  // hides it.
  if (config->banner) Services::Ad().CreateBanner();
  Services::Ad().SetVisible(config->banner);
}

void ConfigController::OnButtonBack() {
  if (initialized_ && !leaving_) Leave();
}

void ConfigController::OnButtonHikitugi() {
  if (!initialized_ || leaving_) return;
  if (auto* window =
          TemplateCache::OfScene()->Get<WindowHikitugiCode>(WindowHikitugiCode::kTemplate))
    window->Open();
}

void ConfigController::OnButtonNews() {
  if (!initialized_ || leaving_) return;
  // The scene's one news dialog; nothing waits for it.
  if (auto* news = TemplateCache::OfScene()->Get<DialogNews>(DialogNews::kTemplate))
    news->Open(AppServerData::instance().news());
}

void ConfigController::OnButtonTutorial() {
  if (!initialized_ || leaving_) return;
  Dialog* dialog = TemplateCache::OfScene()->Get<Dialog>();
  // Only a yes does anything: closing the dialog otherwise leaves the player on this screen with
  // nothing saved yet.
  dialog->Open(std::string(kTutorialQuestion), true).onButtonYes += [] {
    // Saved first: a crash in the tutorial would otherwise lose the changes made here.
    Config::Save();
    // Set before the load, so that the tutorial scene can already read it when it starts.
    TutorialController::fromSceneConfig = true;
    Services::Screen().LoadLevel("Tutorial", false, false);
  };
}

void ConfigController::OnButtonHelp() {
  if (initialized_) Utility::OpenURL(URLDefinition::APP_SETVER_DOMAIN() + std::string(kHelpPath));
}

void ConfigController::OnButtonFAQ() {
  if (initialized_) Utility::OpenURL(URLDefinition::APP_SETVER_DOMAIN() + std::string(kFaqPath));
}

void ConfigController::OnButtonSupport() {
  if (initialized_) Services::Screen().MailToSupport("Option");
}

void ConfigController::OnButtonChat() {
  if (initialized_) WindowChatConfig::Open();
}

// Compares the wanted state with the actual one and acts only on a difference, so leaving the
// screen without a change makes no registration call. Without a manager it does nothing.
engine::Task ConfigController::SyncPushRegistration() {
  PushNotificationManager* push = PushNotificationManager::instance();
  if (push == nullptr) co_return;
  const bool on = Config::instance().pushNotification;
  if (on == PushNotificationManager::IsRegistered()) co_return;
  // Setting off while registered gives Unregister; setting on while unregistered gives Register if
  // the manager is initialized, otherwise Init.
  engine::Task step = !on                 ? push->Unregister()
                      : push->initialized ? push->Register()
                                          : push->Init();
  co_await step;
}

// Runs the exit in a fixed order: save the settings, ask about profile changes, upload what was
// confirmed, sync the push registration, load "Title". Answering no drops only the icon and name
// changes; the settings stay saved and the screen is still left.
engine::Task ConfigController::Leave() {
  // Set before the first wait, because the scene stays alive during the dialog and the uploads and
  // a second press of back must not start another exit.
  leaving_ = true;
  Config::Save();
  bool changeIcon = userIconInput != nullptr && userIconInput->NeedSyncServer();
  bool changeName = userNameInput != nullptr && userNameInput->NeedSyncServer();
  TemplateCache* cache = TemplateCache::OfScene();
  if (changeIcon || changeName) {
    Dialog* dialog = cache->Get<Dialog>();
    // The handler clears the two flags by reference, which is what skips the uploads further down.
    // They live in this coroutine's frame, which is kept while it waits for the dialog to close.
    dialog->Open(std::string(kChangeQuestion), true).onButtonNo += [&, this] {
      if (userIconInput != nullptr) userIconInput->CancelChange();
      if (userNameInput != nullptr) userNameInput->CancelChange();
      changeIcon = false;
      changeName = false;
    };
    {
      engine::Until ready([dialog] { return !dialog->isOpen(); });
      co_await ready;
    }
  }
  DialogConnecting* overlay = cache->Get<DialogConnecting>();
  overlay->Open();
  // The uploads run one after the other, the icon first, and each only if its flag survived the
  // question. A flag can be true only if its input exists, so no null check is needed here.
  if (changeIcon) {
    engine::Task upload = userIconInput->ConnectUpdateIcon();
    co_await upload;
  }
  if (changeName) {
    engine::Task upload = userNameInput->ConnectUpdateName();
    co_await upload;
  }
  engine::Task wait = overlay->Wait();
  co_await wait;
  {
    engine::Task push = SyncPushRegistration();
    co_await push;
  }
  // Must happen here, since OnDestroy skips it once leaving_ is set.
  AppServerData::instance().SetBlockIconIfBad(true);
  Services::Screen().LoadLevel("Title", false, false);
}

namespace {

constexpr int kRowDepth = 4;
constexpr float kRowsTop = 268;

// Builds the icon and name inputs and hands both to the controller. Depths rise from the base (1)
// through frame and name background (2) to icon and name (3). The 104 icon centred in the 112
// frame leaves a border of 4 on each side.
void BuildProfile(engine::Object& gui, ConfigController* controller) {
  using namespace uibuild;
  SpriteChild(gui, "ProfileBase", "ui", "list_player_base", 600, 130, 1, 0, 430);
  engine::ui::Sprite* frame = SpriteChild(gui, "IconFrame", "ui", "white", 112, 112, 2, -220, 430);
  frame->SetColor(engine::Color::FromBytes(90, 100, 112));
  engine::Object* iconObject = Child(gui, "UserIcon", -220, 430);
  auto* icon = iconObject->AddComponent<engine::ui::TextureWidget>();
  icon->SetSize(104, 104);
  icon->SetDepth(3);
  iconObject->AddComponent<engine::ui::BoxCollider>()->size = {104, 104};
  auto* iconInput = iconObject->AddComponent<UserIconInput>();
  iconInput->icon = icon;
  iconObject->AddComponent<engine::ui::Button>()->onClick += [iconInput] { iconInput->OnClick(); };
  controller->userIconInput = iconInput;

  LabelChild(gui, "NameCaption", "ユーザー名", 22, 200, 30, 2, -10, 470)->SetColor(kTextDark);
  SpriteChild(gui, "NameBase", "ui", "white", 380, 64, 2, 70, 415)
      ->SetColor(engine::Color::FromBytes(250, 248, 240));
  engine::ui::Label* shown = LabelChild(gui, "NameInput", "", 30, 360, 56, 3, 70, 415);
  shown->SetColor(kTextDark);
  // The touch area takes the size of the 380 by 64 background, not of the smaller label, so a tap
  // near the edge still counts.
  shown->object().AddComponent<engine::ui::BoxCollider>()->size = {380, 64};
  auto* input = shown->object().AddComponent<engine::ui::InputField>();
  input->label = shown;
  input->characterLimit = 12;
  auto* nameInput = shown->object().AddComponent<UserNameInput>();
  nameInput->uiInput = input;
  controller->userNameInput = nameInput;
}

void BuildRows(engine::Object& gui, ConfigController* controller) {
  engine::Object* rows = uibuild::Child(gui, "Rows");
  float y = kRowsTop;
  // Returns the current height and then steps down one pitch, so the order of the calls below is
  // the order of the rows on screen: "sound" gets 268, "soundBgm" 268 minus kPitch, and so on.
  // Inserting a row moves the later ones down by itself.
  auto next = [&y] {
    const float at = y;
    y -= ConfigRowBuild::kPitch;
    return at;
  };
  ConfigField* sound = ConfigRowBuild::Bool(*rows, "sound", next(), kRowDepth);
  ConfigField* bgm = ConfigRowBuild::Slider(*rows, "soundBgm", next(), kRowDepth);
  ConfigField* se = ConfigRowBuild::Slider(*rows, "soundSe", next(), kRowDepth);
  // As children, both volume titles turn grey while "sound" is off, whatever their own values. The
  // same holds for the voice volume under "voiceChat".
  sound->children = {bgm, se};
  ConfigField* vibration = ConfigRowBuild::Bool(*rows, "vibration", next(), kRowDepth);
  ConfigRowBuild::Bool(*rows, "autoPass", next(), kRowDepth);
  ConfigRowBuild::Bool(*rows, "tefudaOpen", next(), kRowDepth);
  ConfigRowBuild::Popup(*rows, "chat2", ConfigRowBuild::ItemsOf("chat2"), next(), kRowDepth);
  ConfigField* voice = ConfigRowBuild::Popup(
      *rows, "voiceChat", ConfigRowBuild::ItemsOf("voiceChat"), next(), kRowDepth);
  voice->children = {ConfigRowBuild::Slider(*rows, "voiceChatVolume", next(), kRowDepth)};
  CheckPermissionVoiceChat::AttachTo(*voice);
  CheckPermissionPushNotification::Attach(
      *ConfigRowBuild::Bool(*rows, "pushNotification", next(), kRowDepth));
  ConfigField* banner = ConfigRowBuild::Bool(*rows, "banner", next(), kRowDepth);
  // Only rows whose change has an immediate effect are kept; the others just write their setting.
  controller->fieldSound = sound;
  controller->fieldBgm = bgm;
  controller->fieldSe = se;
  controller->fieldVibration = vibration;
  controller->fieldBanner = banner;
}

void BuildButtons(engine::Object& gui, ConfigController* c) {
  struct Entry {
    const char* name;
    const char* caption;
    void (ConfigController::*press)();
  };
  const Entry entries[] = {
      {"ButtonHikitugi", "引継ぎ", &ConfigController::OnButtonHikitugi},
      {"ButtonNews", "お知らせ", &ConfigController::OnButtonNews},
      {"ButtonTutorial", "遊び方", &ConfigController::OnButtonTutorial},
      {"ButtonChat", "定型文", &ConfigController::OnButtonChat},
      {"ButtonHelp", "ヘルプ", &ConfigController::OnButtonHelp},
      {"ButtonFAQ", "FAQ", &ConfigController::OnButtonFAQ},
      {"ButtonSupport", "お問合せ", &ConfigController::OnButtonSupport},
  };
  int i = 0;
  for (const Entry& e : entries) {
    // Four buttons to a line, 150 apart across and 68 down. Entry 6 gets x = -225 + 150 * 2 = 75
    // and, as 6 / 4 is 1 in integers, y = -398 - 68 = -466.
    const float x = -225 + 150 * static_cast<float>(i % 4);
    const float y = -398 - 68 * static_cast<float>(i / 4);
    // Copied out, because the click handler outlives the local entries array.
    auto press = e.press;
    uibuild::ButtonChild(gui, e.name, "button_blue", e.caption, 140, 58, 2, x, y,
                         [c, press] { (c->*press)(); });
    ++i;
  }
  engine::ui::Button* back = uibuild::ButtonChild(gui, "ButtonBack", "button_blue", "戻る", 220, 66,
                                                  2, 0, -525, [c] { c->OnButtonBack(); });
  back->object().AddComponent<BackkeyBinding>();
  // The app's version beside the back button (the screen shows no debug label).
  engine::ui::Label* version = uibuild::LabelChild(gui, "Version", "", 18, 150, 30, 2, 235, -525);
  version->object().AddComponent<AppVersion>()->versionLabel = version;
}

}  // namespace

void ConfigController::BuildScene() {
  using namespace uibuild;
  DialogNews::RegisterTemplate();
  engine::Object* uiRoot = &SceneRoot::BuildUi();
  engine::Object* gui = Child(*uiRoot, "Gui");
  engine::ui::Sprite* background = SpriteChild(*gui, "Background", "ui", "white", 640, 1136, 0);
  background->SetColor(engine::Color::FromBytes(38, 50, 64));
  ScreenFitters::FitRoot(*uiRoot);
  ScreenFitters::SceneTitle(*gui, 0, 535, 1);

  // The controller has to exist before the Build functions, which store their inputs and rows in
  // it or bind their buttons to it.
  auto* controller = &SceneRoot::BuildController<ConfigController>("ConfigController");
  controller->seChange = PreviewTone::Make();
  BuildProfile(*gui, controller);
  controller->tips = LabelChild(*gui, "Tips", "", 19, 600, 50, 1, 0, 330);
  BuildRows(*gui, controller);
  BuildButtons(*gui, controller);
  ScreenFitters::FitBelowBanner(*gui, &background->object());
  // Needs BuildProfile to have run, as that sets userIconInput. The dialog hangs under the UI root
  // and not under gui.
  controller->userIconInput->dialogConfirmIcon = DialogConfirmIcon::Build(*uiRoot);
}

}  // namespace daifugo
