#pragma once
// The friend notices the client derives itself by comparing each new friend list with the
// previous one: accepted requests (new friends) and received requests, kept in one file until
// the friends screen has shown them. Received requests on hold make no notice.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/storage/Singleton.h"
#include "social/FriendNotification.h"

namespace daifugo {

class BinaryReader;
class FriendsManager;

class FriendNotificationManager : public Singleton<FriendNotificationManager> {
 public:
  static constexpr std::string_view KEY_IDS = "F0rAcHqUBye3";

  std::vector<FriendNotification> notifications;
  std::vector<std::string> idsNewPlayer;
  std::vector<std::string> idsHoldRequest;

  // Derives the notices from the lists just received and writes the file.
  void UpdateNotification(const FriendsManager& fm);
  void Remove(const FriendNotification& notification);
  void AddHoldRequest(const std::string& uniqueId);
  void RemoveHoldRequest(const std::string& uniqueId);
  // A sent request made both friends at once: no new-friend notice follows for them.
  void AddNewPlayer(const FriendInfoRv& person);
  // Deletes the file; the lists in memory stay.
  static void Clear();
  void Load();
  void Save() const;

 protected:
  void OnCreate() override { Load(); }

 private:
  void Add(FriendNotification::Type type, const FriendInfoRv& person);
  void ReadFile(BinaryReader& reader);
};

}  // namespace daifugo
