/*
 * Decides whether the voice-chat row may take a value now or must wait for the microphone
 * permission. AttachTo wires both directions: the row's checkParam asks this component, and
 * setParam carries a granted value back to the row. The callbacks hold engine references and test
 * them when called, because the row or the check may be gone by then.
 */
#include "screens/CheckPermissionVoiceChat.h"

#include <string>

#include "engine/Ref.h"
#include "foundation/platform/PermissionManager.h"
#include "foundation/storage/Config.h"
#include "foundation/ui/Dialog.h"
#include "foundation/ui/TemplateCache.h"
#include "screens/config/ConfigField.h"

namespace daifugo {

Dialog* CheckPermissionVoiceChat::SceneDialog() {
  TemplateCache* cache = TemplateCache::OfScene();
  return cache != nullptr ? cache->Get<Dialog>() : nullptr;
}

void CheckPermissionVoiceChat::OpenDialog(std::string_view message, std::function<void()> onOk) {
  Dialog* dialog = SceneDialog();
  if (dialog == nullptr) return;
  // The dialog is shared by the scene, so handlers left from an earlier message are removed before
  // this one is added.
  dialog->onButtonOk.Clear();
  if (onOk) dialog->onButtonOk += std::move(onOk);
  dialog->Open(std::string(message), false);
}

// True lets the row change at once; false holds the change back. Choosing 1 without the permission
// returns false, and a later grant calls setParam(1).
bool CheckPermissionVoiceChat::CheckParamVoiceChat(int value) {
  if (value == static_cast<int>(Config::EnumVoiceChat::OFF)) return true;
  if (!PermissionManager::CheckOsVersion()) {
    // Here there is no request to wait for, so the user is told where to allow the microphone and
    // the value is still accepted.
    OpenDialog(kNoRuntimeMessage, nullptr);
    return true;
  }
  const PermissionManager::Permission mic[] = {PermissionManager::Permission::Microphone};
  if (PermissionManager::CheckPermission(mic)) return true;
  engine::Ref<CheckPermissionVoiceChat> self(this);
  PermissionManager::RequestPermission(mic[0], [self, value](bool granted) {
    if (granted) {
      CheckPermissionVoiceChat* check = self.get();
      if (check != nullptr && check->setParam) check->setParam(value);
      return;
    }
    // OpenDialog is static, so a refusal is explained even when the check itself is gone; OK leads
    // to the device settings.
    OpenDialog(kRefusedMessage, [] { PermissionManager::OpenDeviceSetting(); });
  });
  return false;
}

std::function<bool(int)> CheckPermissionVoiceChat::AsValueCheck() {
  engine::Ref<CheckPermissionVoiceChat> self(this);
  return [self](int value) {
    CheckPermissionVoiceChat* check = self.get();
    return check == nullptr || check->CheckParamVoiceChat(value);
  };
}

CheckPermissionVoiceChat& CheckPermissionVoiceChat::AttachTo(ConfigField& row) {
  auto* check = row.object().AddComponent<CheckPermissionVoiceChat>();
  engine::Ref<ConfigField> field(&row);
  check->setParam = [field](int value) {
    if (ConfigField* f = field.get()) f->SetParam(ConfigValue{static_cast<std::int32_t>(value)});
  };
  std::function<bool(int)> valueCheck = check->AsValueCheck();
  row.checkParam = [valueCheck](const ConfigValue& value) {
    const std::int32_t* index = std::get_if<std::int32_t>(&value);
    // A value that is not an integer is no voice-chat choice and passes unchecked.
    return index == nullptr || valueCheck(*index);
  };
  return *check;
}

}  // namespace daifugo
