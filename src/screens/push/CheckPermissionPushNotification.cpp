/*
 * Decides whether a config row may switch push notifications on, and chains that decision behind
 * the row's existing check. Switching off passes without a question.
 */
#include "screens/push/CheckPermissionPushNotification.h"

#include <string>

#include "foundation/ui/Dialog.h"
#include "foundation/ui/TemplateCache.h"
#include "screens/config/ConfigField.h"
#include "screens/push/PushNotificationManager.h"

namespace daifugo {

bool CheckPermissionPushNotification::CheckParam(bool on, Dialog* dialog,
                                                 std::function<void()> updateRow) {
  if (!on) return true;
  PushNotificationManager* manager = PushNotificationManager::instance();
  if (manager == nullptr) return true;
  if (manager->initialized) {
    // Each setting other than Off passes; just Off is refused, with a message.
    if (PushNotificationManager::GetDeviceSetting() != PushNotificationManager::DeviceSetting::Off)
      return true;
    if (dialog != nullptr) dialog->Open(std::string(kDeviceOffMessage), false);
    return false;
  }
  if (dialog != nullptr) manager->DispConfirmRegistInConfig(*dialog, std::move(updateRow));
  // The change is refused for now and the confirmation takes over; updateRow goes along with it to
  // refresh the row.
  return false;
}

void CheckPermissionPushNotification::Attach(ConfigField& row) {
  const engine::Ref<ConfigField> field(&row);
  std::function<bool(const ConfigValue&)> before = std::move(row.checkParam);
  row.checkParam = [field, before = std::move(before)](const ConfigValue& value) {
    // The earlier check runs first, so its refusal also keeps the push dialogs from opening.
    if (before && !before(value)) return false;
    ConfigField* self = field.get();
    if (self == nullptr) return true;
    TemplateCache* cache = TemplateCache::OfScene();
    return CheckParam(self->Obj2Bool(value), cache != nullptr ? cache->Get<Dialog>() : nullptr,
                      [field] {
                        if (field) field->UpdateTitle();
                      });
  };
}

}  // namespace daifugo
