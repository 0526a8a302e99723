/*
 * Runs the boot as one coroutine: Start launches Run, which awaits each step before the next, so
 * later steps can rely on the account status fetched earlier. Run stops early when the status
 * request fails, leaving the error screen in charge. During the download two side tasks run next
 * to the caching and share downloadPercent and dropFeatherFlag with it. BuildScene creates the
 * objects and wires the references those steps use, and LeaveBoot hands over to the boot
 * transition.
 */
#include "screens/boot/BootController.h"

#include <algorithm>
#include <cstdio>

#include "engine/Application.h"
#include "engine/AssetBundleCache.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/UiRootScaling.h"
#include "foundation/platform/PermissionManager.h"
#include "foundation/platform/UtilityPlugin.h"
#include "foundation/storage/Config.h"
#include "foundation/storage/PreferenceKeys.h"
#include "foundation/storage/PreferenceValueInt.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/TemplateCache.h"
#include "foundation/ui/UiBuild.h"
#include "online/RPCManager.h"
#include "screens/boot/CameraFeather_vol2.h"
#include "screens/boot/DialogBootError.h"
#include "screens/boot/FeatherManager_vol2.h"
#include "screens/boot/TransitionSceneBoot.h"
#include "screens/config/UserNameInput.h"
#include "server/AppServerConnector.h"
#include "server/AppServerData.h"
#include "server/AssetBundleManager.h"
#include "server/BugReporter.h"
#include "server/ConnectorExecBugreport.h"
#include "server/ConnectorExecStatus.h"
#include "server/ConnectorGetStatus.h"
#include "server/DialogInherited.h"
#include "server/ErrorController.h"
#include "server/Life.h"
#include "server/TimeChecker.h"
#include "services/Ads.h"
#include "services/PushNotifications.h"
#include "services/Screens.h"
#include "services/Services.h"
#include "social/BlockListManager.h"
#include "social/FriendsManager.h"

namespace daifugo {
namespace {

// The push notifications, as installed now.
services::PushNotifications& Push() {
  return services::Services::Notifications();
}

using services::Services;

PreferenceValueInt BootCountPreference() {
  return PreferenceValueInt(std::string(PreferenceKeys::kBootCount), 0, true);
}

void SetFrameRate(int fps) {
  if (engine::Application* app = engine::Application::Current()) app->SetTargetFrameRate(fps);
}

// Waits frame by frame until the object is gone or inactive.
engine::Task WaitClosed(engine::Ref<engine::Object> object) {
  {
    // Covers both ways of closing: the reference turns empty when the object is destroyed, and
    // activeSelf turns false when it is only hidden.
    engine::Until ready([object] { return !object || !object->activeSelf(); });
    co_await ready;
  }
}

}  // namespace

std::int32_t BootController::bootCnt() {
  return BootCountPreference().value();
}

void BootController::SetBootCnt(std::int32_t count) {
  BootCountPreference().value(count);
}

void BootController::ClearBootCount() {
  SetBootCnt(0);
}

// Phase 1 after 3.3 seconds gives "[BootController]Phase1(Time Required = 3.300)".
std::string BootController::PhaseLine(int phase, double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return "[BootController]Phase" + std::to_string(phase) + "(Time Required = " + text + ")";
}

// The value is a fraction and is clamped first: 0.25 gives "25.00%", and 1.5 gives "100.00%".
std::string BootController::FormatPercent(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f%%", std::clamp(value, 0.0f, 1.0f) * 100.0);
  return text;
}

// speed is a divisor, so a larger value eases more slowly: from 0 toward 0.5 at speed 10 the first
// step reaches 0.05, the next 0.095. The minimum step of 0.0001 lets the shown value arrive
// instead of creeping ever closer; it may pass the real one by less than that step. The shown
// value never goes back.
float BootController::EaseToward(float shown, float real, float speed) {
  if (shown >= real) return shown;
  return std::min(1.0f, shown + std::max(0.0001f, (real - shown) / speed));
}

// Null when the controller has no template cache or the cache yields no dialog; callers must
// check.
Dialog* BootController::dialog() {
  TemplateCache* cache = object().GetComponent<TemplateCache>();
  return cache ? cache->Get<Dialog>() : nullptr;
}

void BootController::Awake() {
  // The boot runs at 30 frames per second; Download raises this to 60 while its screen is up and
  // then restores it.
  SetFrameRate(30);
  if (!object().GetComponent<TemplateCache>()) object().AddComponent<TemplateCache>();
  FriendsManager::instance();
  BlockListManager::instance();
  TimeChecker::instance();
  // Run waits for this flag before its first step.
  awaked = true;
}

void BootController::Start() {
  Run();
}

// Logs the time since the previous call and restarts the clock, so phases logged back to back,
// such as 2 and 3, show almost zero.
void BootController::LogPhase(int phase) {
  const double now = engine::Time::realtimeSinceStartup();
  engine::Log(PhaseLine(phase, now - phaseStart_));
  phaseStart_ = now;
}

void BootController::ShowConnecting(bool shown) {
  if (connecting) connecting->SetActive(shown);
}

engine::Task BootController::Run() {
  co_await engine::Until([this] { return awaked; });
  phaseStart_ = engine::Time::realtimeSinceStartup();
  co_await Splash();
  LogPhase(1);
  co_await CheckBootCount();
  LogPhase(2);
  LogPhase(3);
  ShowConnecting(true);
  LogPhase(4);
  LogPhase(5);
  co_await Download();
  LogPhase(6);
  bool statusOk = false;
  {
    // The task stays in a local so that its outcome can be read after the wait. RequestStatus also
    // returns normally after handing over to the error screen, which is why
    // ErrorController::loaded is checked as well.
    engine::Task status = RequestStatus();
    co_await status;
    statusOk = status.isDone() && !status.failed() && !ErrorController::loaded();
  }
  if (!statusOk) co_return;
  LogPhase(7);
  co_await SendBugReport();
  LogPhase(8);
  LogPhase(9);
  co_await UploadDefaultNameIfRejected();
  LogPhase(10);
  AppServerData::instance().SetBlockIconIfBad(true);
  LogPhase(11);
  LogPhase(12);
  {
    engine::Task ads = Services::Ad().Init();
    co_await ads;
  }
  LogPhase(13);
  co_await RegisterPush();
  LogPhase(14);
  TurnVoiceChatOffWithoutMicrophone();
  LogPhase(15);
  ApplyNetSettings();
  LogPhase(16);
  LeaveBoot();
}

// Takes about 3.3 seconds: 0.5 of waiting, 2.0 from the start of the fade-in (0.3) to the end of
// the hold, 0.3 of fading out and 0.5 of waiting. Alpha is computed from a start time, so slow
// frames do not stretch the fades.
engine::Task BootController::Splash() {
  co_await engine::Seconds(0.5);
  const double fadeStart = engine::Time::time();
  while (splash && splash->alpha() < 1) {
    splash->SetAlpha(std::min(1.0, (engine::Time::time() - fadeStart) / 0.3));
    co_await engine::NextFrame();
  }
  {
    engine::Until ready([fadeStart] { return engine::Time::time() - fadeStart >= 2.0; });
    co_await ready;
  }
  const double fadeOut = engine::Time::time();
  while (splash && splash->alpha() > 0) {
    splash->SetAlpha(std::max(0.0, 1.0 - (engine::Time::time() - fadeOut) / 0.3));
    co_await engine::NextFrame();
  }
  co_await engine::Seconds(0.5);
}

engine::Task BootController::CheckBootCount() {
  const std::int32_t count = bootCnt();
  if (ShowsBootError(count)) {
    engine::Object* dialog = DialogBootError::Open();
    co_await WaitClosed(dialog);
  }
  // Stored before the download and the status request, so a boot that stops in either still counts
  // as unfinished.
  SetBootCnt(count + 1);
}

engine::Task BootController::Download() {
  // The cached versions are counted only once the cache reports ready.
  co_await engine::Until([] { return engine::AssetBundleCache::ready(); });
  const int tableSize = static_cast<int>(AssetBundleManager::assetBundleInfos().size());
  // With every bundle cached, the download screen, the feathers and the frame rate change are all
  // skipped.
  if (AssetBundleManager::GetCountVersionCached() == tableSize) co_return;
  ShowConnecting(false);
  engine::Device::SetScreenNeverSleep(true);
  SetFrameRate(60);
  if (downloadRoot) downloadRoot->SetActive(true);
  dropFeatherFlag = true;
  // EasePercent never ends by itself, so its task is kept to be stopped below. DropFeathers needs
  // no handle, as it ends through dropFeatherFlag.
  engine::Task easing = EasePercent();
  DropFeathers();
  AssetBundleManager* bundles = AssetBundleManager::instance();
  engine::Task caching = bundles->CacheAssetBundle([this, tableSize](int index, float progress) {
    // Bundles count equally whatever their size: index 2 of 4 at progress 0.5 gives 0.625.
    downloadPercent = (static_cast<float>(index) + progress) / static_cast<float>(tableSize);
  });
  co_await caching;
  dropFeatherFlag = false;
  easing.Stop();
  // The eased value lags behind, so once the easing has stopped the text jumps to the real
  // progress.
  downloadPercentDisp = downloadPercent;
  if (percent) percent->SetText(FormatPercent(downloadPercentDisp));
  engine::Device::SetScreenNeverSleep(false);
  SetFrameRate(30);
  ShowConnecting(true);
}

engine::Task BootController::DropFeathers() {
  // The flag is read once per interval, so the loop may outlive its clearing by up to 0.4 seconds,
  // without spawning again.
  for (int index = 0; dropFeatherFlag; ++index) {
    if (featherManager_2) featherManager_2->Spawn(index);
    co_await engine::Seconds(kFeatherInterval);
  }
}

engine::Task BootController::EasePercent() {
  for (;;) {
    downloadPercentDisp = EaseToward(downloadPercentDisp, downloadPercent, percentSpeed);
    if (percent) percent->SetText(FormatPercent(downloadPercentDisp));
    co_await engine::NextFrame();
  }
}

// Makes one request and at most one more, after a transfer notice or a new id. The result is then
// checked once for all paths; a failure goes to the error screen.
engine::Task BootController::RequestStatus() {
  auto* status = object().AddComponent<ConnectorGetStatus>();
  co_await status->Connect({}, false);
  if (!status->isResultOk() && status->inherited()) {
    ShowConnecting(false);
    // Under the scene's interface, where it is drawn and takes taps.
    auto* notice = engine::Templates::Instantiate<DialogInherited>(
        DialogInherited::kTemplate, engine::Object::Find("UIRoot/Gui"));
    // Taken before Open, so the wait holds a reference rather than a raw pointer to an object that
    // may be destroyed.
    engine::Ref<engine::Object> noticeObject = &notice->object();
    notice->Open();
    co_await WaitClosed(noticeObject);
    ShowConnecting(true);
    co_await status->Connect({}, true);
  } else if (!status->isResultOk() && status->hasNewTermId()) {
    const std::string newId = status->newTermId();
    // The old save data is deleted, and the new id is set in both the plugin and the connector,
    // before the request is repeated.
    Services::Screen().DeleteSaveData();
    UtilityPlugin::SetUniqueId(newId);
    AppServerConnector::setTermId(newId);
    co_await status->Connect({}, false);
  }
  if (!status->isResultOk()) {
    engine::Object::Destroy(status);
    ErrorController::LoadLevelExit(kUnexpectedError, true);
    co_return;
  }
  // The life values are read from the connector, so this has to precede its destruction.
  Life::AdoptFirstStatus(status->hasLife(), status->lifeNum(), status->lifeTimeNext());
  engine::Object::Destroy(status);
}

engine::Task BootController::SendBugReport() {
  // An empty log buffer means no request. The upload's result is not examined, so the boot does
  // not branch on it.
  if (BugReporter::instance().logBuffer().empty()) co_return;
  auto* upload = object().AddComponent<ConnectorExecBugreport>();
  co_await upload->Connect();
  engine::Object::Destroy(upload);
}

engine::Task BootController::UploadDefaultNameIfRejected() {
  // Only a name flagged by the server data is replaced with a generated default.
  if (!AppServerData::instance().ngName()) co_return;
  auto* upload = object().AddComponent<ConnectorExecStatus>();
  co_await upload->Connect(UserNameInput::GenetrateDefaultUserName());
  engine::Object::Destroy(upload);
}

// Either asks for consent or, when no prompt is due, initialises push directly, but then only for
// a player with at least one friend. The connecting indicator is hidden while the prompt is up.
engine::Task BootController::RegisterPush() {
  if (Push().CheckDispConfirmRegist()) {
    ShowConnecting(false);
    if (Dialog* box = dialog()) {
      engine::Task prompt = Push().DispConfirmRegist(*box);
      co_await prompt;
    }
    ShowConnecting(true);
  } else if (FriendsManager* friends = FriendsManager::instance();
             friends && !friends->friends.empty()) {
    engine::Task registration = Push().Init();
    co_await registration;
  }
}

// Leaves the setting alone and returns false when voice chat is already off, when CheckOsVersion
// returns false, or when the permission is granted. The configuration is saved only on a change.
bool BootController::TurnVoiceChatOffWithoutMicrophone() {
  Config& config = Config::instance();
  if (config.voiceChat == Config::EnumVoiceChat::OFF) return false;
  if (!PermissionManager::CheckOsVersion()) return false;
  const PermissionManager::Permission microphone[] = {PermissionManager::Permission::Microphone};
  if (PermissionManager::CheckPermission(microphone)) return false;
  config.voiceChat = Config::EnumVoiceChat::OFF;
  Config::Save();
  return true;
}

void BootController::ApplyNetSettings() {
  // Works on a copy, so the static netSettings stay as the app configured them.
  engine::net::NetSettings settings = netSettings;
  settings.protocol = "UDP";
  settings.region = "JP";
  RPCManager::SetNetSettings(settings);
#ifndef NDEBUG
  engine::Log("[BootController]Protocol = " + settings.protocol);
#endif
}

void BootController::LeaveBoot() {
  if (!Push().HasRecieveData()) {
    LoadTitle();
    return;
  }
  // Only Yes leads to the lobby; any other result goes to the title, so each answer leaves the
  // boot.
  Push().OpenDialog([](services::PushNotifications::Result result) {
    if (result == services::PushNotifications::Result::Yes) {
      LoadLobby();
    } else {
      LoadTitle();
    }
  });
}

namespace {

// Normally finds the transition that BuildScene created, and builds one only when none is found.
TransitionSceneBoot& BootTransition() {
  TransitionSceneBoot* found = TransitionSceneBoot::Find();
  return found != nullptr ? *found : TransitionSceneBoot::Build();
}

}  // namespace

void BootController::LoadTitle() {
  BootTransition().LoadTitle();
}

void BootController::LoadLobby() {
  BootTransition().LoadLobby();
}

void BootController::BuildScene() {
  using namespace uibuild;
  TransitionSceneBoot::Build();
  engine::Object* uiRoot = engine::Object::Create("UIRoot");
  uiRoot->SetTag("UIRoot");
  // The layout is written in 480 x 852 units, and Gui scales it to the UI root's width. A root
  // width of 640, for instance, would give a factor of 4/3 and a manual height of 1136.
  constexpr float kScale =
      static_cast<float>(engine::ui::UiRootScaling::kDesignWidth) / kDesignWidth;
  uiRoot->AddComponent<engine::ui::UiRoot>()->manualHeight =
      static_cast<int>(kDesignHeight * kScale);
  uiRoot->AddComponent<engine::ui::UiCamera>();
  uiRoot->AddComponent<engine::ui::UiEventSystem>();
  engine::Object* gui = Child(*uiRoot, "Gui");
  gui->SetLocalScale({kScale, kScale, 1});
  SpriteChild(*gui, "Background", "ui", "white", kDesignWidth, kDesignHeight, 0)
      ->SetColor(engine::Color::FromBytes(250, 246, 236));

  engine::Object* controllerObject = engine::Object::Create("BootController");
  controllerObject->SetTag("GameController");
  auto* controller = controllerObject->AddComponent<BootController>();

  engine::ui::Sprite* splash =
      SpriteChild(*gui, "Splash", "ui", "white", kDesignWidth, kDesignHeight, 1);
  splash->SetColor(engine::Color::FromBytes(38, 50, 64));
  // Starts invisible, since Splash raises alpha from 0.
  splash->SetAlpha(0);
  LabelChild(splash->object(), "Logo", "DAIFUGO", 56, 400, 80, 2, 0, 40);
  LabelChild(splash->object(), "Studio", "Kestrel Games", 24, 400, 40, 2, 0, -40);
  controller->splash = splash;

  engine::Object* connecting = Child(*gui, "Connecting", 0, -300);
  LabelChild(*connecting, "Label", "通信中...", 24, 300, 40, 3)->SetColor(kTextDark);
  connecting->SetActive(false);
  controller->connecting = connecting;

  engine::Object* download = Child(*gui, "Download");
  LabelChild(*download, "Title", "データをダウンロードしています", 26, 440, 40, 3, 0, 80)
      ->SetColor(kTextDark);
  engine::ui::Label* percent =
      LabelChild(*download, "Percent", FormatPercent(0), 40, 300, 60, 3, 0, 0);
  percent->SetColor(kTextDark);
  // The feathers fall behind the percentage, in the UI root's own units.
  engine::Object* feathers = Child(*download, "Feathers");
  // Cancels Gui's scale: kScale times 1 / kScale is 1.
  feathers->SetLocalScale({1 / kScale, 1 / kScale, 1});
  auto* camera = feathers->AddComponent<CameraFeather_vol2>();
  auto* featherManager = feathers->AddComponent<FeatherManager_vol2>();
  featherManager->camera = camera;
  featherManager->coefficient = kFeatherDrag;
  controller->featherManager_2 = featherManager;
  // Stays hidden until Download finds bundles to fetch.
  download->SetActive(false);
  controller->downloadRoot = download;
  controller->percent = percent;
}

}  // namespace daifugo
