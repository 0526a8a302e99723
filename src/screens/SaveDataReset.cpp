#include "screens/SaveDataReset.h"

#include <string>

#include "engine/Preferences.h"
#include "foundation/storage/Config.h"
#include "foundation/storage/PreferenceKeys.h"
#include "foundation/storage/RecordLabels.h"
#include "foundation/storage/SaveManager.h"
#include "records/HistoryManager.h"
#include "server/Life.h"
#include "social/ChatMessages.h"
#include "social/FriendNotificationManager.h"

namespace daifugo {

void SaveDataReset::Run() {
  // A reset keeps the installation's id: it is the account's credential on the server.
  const std::string_view idKey = PreferenceKeys::kDeviceId;
  const bool hadId = engine::Preferences::HasKey(idKey);
  const std::string id = engine::Preferences::GetString(idKey);
  engine::Preferences::DeleteAll();
  if (hadId) engine::Preferences::SetString(idKey, id);
  engine::Preferences::Save();
  SaveManager::Delete(RecordLabels::kRuleSets);
  HistoryManager::Clear();
  // The friend and block lists stay: the server keeps them for the same account.
  FriendNotificationManager::Clear();
  ChatMessages::instance().Clear();
  Life::Clear();
  Config::Clear();
}

}  // namespace daifugo
