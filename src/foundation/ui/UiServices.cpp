/*
 * Forwards icon and bug-log calls to the function installed at that moment, or uses a fallback.
 */
#include "foundation/ui/UiServices.h"

#include "engine/Log.h"
#include "foundation/ui/UiArt.h"

namespace daifugo {

UiServices::Icon UiServices::GetIcon(const std::string& uniqueId,
                                     std::function<void(Icon)> onUpdate) {
  if (getIcon) return getIcon(uniqueId, std::move(onUpdate));
  // This answer is final: onUpdate is dropped without being called.
  return UiArt::Icon("icon_default");
}

void UiServices::CancelIcon(const std::string& uniqueId) {
  if (cancelIcon) cancelIcon(uniqueId);
}

void UiServices::AddBugLog(const std::string& line) {
  if (addBugLog) {
    addBugLog(line);
  } else {
    engine::LogWarning(line);
  }
}

}  // namespace daifugo
