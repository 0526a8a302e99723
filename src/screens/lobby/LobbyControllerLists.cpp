// The lobby's lists: the nationwide rules and the enterable rooms, their orders, the
// leave-it-to-me choice and the searches of the lobby cache.
#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/Log.h"
#include "online/MasterServerManager.h"
#include "online/PasswordRoomName.h"
#include "online/RPCManager.h"
#include "records/RankingManager.h"
#include "screens/lobby/LobbyController.h"
#include "services/GameServer.h"
#include "services/Services.h"
#include "social/FriendsManager.h"

namespace daifugo::lobby {
namespace {

// A room that can't be turned into a list entry costs only itself: the callers catch the
// exception, log it here and go on with the next room. CreateRules also passes the word "event" as
// the name when the event's rule fails to parse.
void ReportSkippedRoom(const std::string& name, const std::exception& error) {
  services::Services::Server().AddBugLog("lobby: room " + name + " skipped: " + error.what());
}

// Reached only by a Sort value outside the two enumerators, such as one cast from a number.
[[noreturn]] void ThrowSort(LobbyController::Sort sort) {
  throw std::invalid_argument("sort=" + std::to_string(static_cast<int>(sort)));
}

}  // namespace

// Groups the lobby's rooms by their exact rule string, so each distinct rule becomes one entry
// however many rooms play it. Two rooms with the same string, 3 and 4 players, the second blocking
// newcomers, add 7 to connectedPlayers and 1 to openCount of a single entry, and 7 to
// countOfPlayers. The list is cleared first, so without a master or a room list it holds at most
// the event's rule. Unlike CreateRooms, this leaves the entries unsorted.
void LobbyController::CreateRules() {
  rules.clear();
  countOfPlayers = 0;
  const MasterServerManager* msm = master();
  if (msm != nullptr && msm->GetRoomList()) {
    for (const auto& [name, room] : *msm->GetRoomList()) {
      try {
        const std::optional<std::string> ruleString = RoomInfoRv::GetRuleString(room);
        // A missing rule is thrown so that it takes the same log-and-skip path as a rule that
        // fails to parse.
        if (!ruleString) throw std::runtime_error("no rule");
        auto it = std::find_if(rules.begin(), rules.end(),
                               [&](const RuleInfo& r) { return r.ruleString == *ruleString; });
        if (it == rules.end()) {
          rules.emplace_back(*ruleString, currentRule());
          // emplace_back may reallocate the vector and leaves the old end iterator invalid, so the
          // iterator is taken afresh before it is used below.
          it = rules.end() - 1;
        }
        it->connectedPlayers += room.playerCount;
        // A room that blocks new players still counts its players above; it just doesn't make the
        // rule joinable. ChoseRule relies on openCount for that difference.
        if (!RoomInfoRv::GetBlockNewPlayer(room.properties)) ++it->openCount;
        countOfPlayers += room.playerCount;
      } catch (const std::exception& error) {
        ReportSkippedRoom(name, error);
      }
    }
  }
  // The rule of a running event is offered even when no room plays it yet. It is compared by rule
  // string, so an event rule already found among the rooms isn't listed twice.
  RankingManager* ranking = RankingManager::instance();
  const RankingMasterData* event = ranking != nullptr ? ranking->eventMaster() : nullptr;
  if (event == nullptr || !event->hasRule()) return;
  const bool listed = std::any_of(rules.begin(), rules.end(), [event](const RuleInfo& r) {
    return r.ruleString == event->ruleString;
  });
  if (listed) return;
  try {
    rules.emplace_back(event->ruleString, currentRule());
  } catch (const std::exception& error) {
    ReportSkippedRoom("event", error);
  }
}

// Keeps one entry per room that the user may enter, and countOfPlayers covers just those rooms,
// not the whole lobby. The closing SortRoom applies the last chosen roomSort, so a rebuilt list
// keeps the user's order.
void LobbyController::CreateRooms() {
  rooms.clear();
  countOfPlayers = 0;
  const MasterServerManager* msm = master();
  if (msm != nullptr && msm->GetRoomList()) {
    const std::int32_t ownId = RPCManager::GetUniqueId();
    FriendsManager* friends = FriendsManager::instance();
    const auto isFriend = [friends](std::int32_t id) {
      // Friends are looked up by the decimal text of the id. Without a friends manager nobody is a
      // friend, which leaves the own rooms and those whose allowed list names the user.
      return friends != nullptr && friends->IsFriend(std::to_string(id));
    };
    for (const auto& [name, room] : *msm->GetRoomList()) {
      try {
        if (!CheckPermission(room, ownId, isFriend)) continue;
        rooms.emplace_back(room, currentRule());
        // Added after the entry is built, so a room skipped by an exception isn't counted.
        countOfPlayers += room.playerCount;
      } catch (const std::exception& error) {
        ReportSkippedRoom(name, error);
      }
    }
  }
  SortRoom();
}

// The tests run from strongest to weakest and the first that applies decides. The host comes first
// because a host need not appear in the room's own allowed list.
bool LobbyController::CheckPermission(const engine::net::RoomListEntry& room, std::int32_t ownId,
                                      const std::function<bool(std::int32_t)>& isFriend) {
  const std::int32_t host = RoomInfoRv::GetUniqueIdOwner(room);
  if (host == ownId) return true;
  // The presence of the property decides, so a friend of the host who is not on the list is
  // refused and never reaches the friend test below.
  if (room.properties.count(std::string(RoomInfoRv::PROP_KEY_PERMISSIONS)) != 0) {
    return RoomInfoRv::CheckPermission(room.properties, ownId);
  }
  return isFriend(host);
}

// The order is stored before sorting so that later calls of CreateRooms use it too.
void LobbyController::SortRoom(Sort sort) {
  roomSort = sort;
  SortRoom();
}

// Both orders are descending and use the other key to break ties. For entries (rate, players) of
// (80, 2), (80, 5) and (60, 9), Matcing gives (80, 5), (80, 2), (60, 9), while PlayersNum gives
// (60, 9), (80, 5), (80, 2).
void LobbyController::SortRules(std::vector<RuleInfo>& list, Sort sort) {
  if (sort == Sort::Matcing) {
    std::stable_sort(list.begin(), list.end(), [](const RuleInfo& a, const RuleInfo& b) {
      if (a.rateOfSameRule != b.rateOfSameRule) return a.rateOfSameRule > b.rateOfSameRule;
      return a.connectedPlayers > b.connectedPlayers;
    });
  } else if (sort == Sort::PlayersNum) {
    std::stable_sort(list.begin(), list.end(), [](const RuleInfo& a, const RuleInfo& b) {
      if (a.connectedPlayers != b.connectedPlayers) return a.connectedPlayers > b.connectedPlayers;
      return a.rateOfSameRule > b.rateOfSameRule;
    });
  } else {
    ThrowSort(sort);
  }
}

// The same two orders as SortRules, read through the room's accessors.
void LobbyController::SortRooms(std::vector<RoomInfoRv>& list, Sort sort) {
  if (sort == Sort::Matcing) {
    std::stable_sort(list.begin(), list.end(), [](const RoomInfoRv& a, const RoomInfoRv& b) {
      if (a.rateOfSameRule() != b.rateOfSameRule()) return a.rateOfSameRule() > b.rateOfSameRule();
      return a.playerCount() > b.playerCount();
    });
  } else if (sort == Sort::PlayersNum) {
    std::stable_sort(list.begin(), list.end(), [](const RoomInfoRv& a, const RoomInfoRv& b) {
      if (a.playerCount() != b.playerCount()) return a.playerCount() > b.playerCount();
      return a.rateOfSameRule() > b.rateOfSameRule();
    });
  } else {
    ThrowSort(sort);
  }
}

// Narrows the rules in steps: joinable ones first, then those with the two highest pointOfSameRule
// values, then the one with the fewest connected players. It works on a copy, so the displayed
// list keeps its order.
std::optional<RuleInfo> LobbyController::ChoseRule(const std::vector<RuleInfo>& all) {
  if (all.empty()) return std::nullopt;
  // A lone rule is returned even if none of its rooms is open.
  if (all.size() == 1) return all.front();
  std::vector<RuleInfo> list;
  std::copy_if(all.begin(), all.end(), std::back_inserter(list),
               [](const RuleInfo& r) { return r.openCount > 0; });
  if (list.size() == 1) return list.front();
  // When no rule has an open room, all of them compete rather than giving no choice.
  if (list.empty()) list = all;
  std::int32_t point1st = 0;
  std::int32_t point2nd = 0;
  // One pass finds the two highest points, counting duplicates separately. Points 9, 7, 7, 3 give
  // 9 and 7, so three rules stay; points 8, 8, 5 give 8 and 8, so only the two eights stay.
  for (const RuleInfo& r : list) {
    if (r.pointOfSameRule > point1st) {
      point2nd = point1st;
      point1st = r.pointOfSameRule;
    } else if (r.pointOfSameRule > point2nd) {
      point2nd = r.pointOfSameRule;
    }
  }
  // Zero means that no second positive value was found. With points 5, 0, 0 the limit becomes 5
  // and one rule stays; a limit of 0 would have kept all three.
  if (point2nd == 0) point2nd = point1st;
  const std::size_t before = list.size();
  std::erase_if(list, [point2nd](const RuleInfo& r) { return r.pointOfSameRule < point2nd; });
  if (list.size() > 1) {
    // Ascending, unlike SortRules. Being stable, it lets the earlier rule win when the player
    // counts are equal.
    std::stable_sort(list.begin(), list.end(), [](const RuleInfo& a, const RuleInfo& b) {
      return a.connectedPlayers < b.connectedPlayers;
    });
  }
  if (services::Services::Server().AppDebug()) {
    engine::Log("point1st=" + std::to_string(point1st) + ",point2nd=" + std::to_string(point2nd) +
                ",rules_all=" + std::to_string(before) +
                ",rules_filtered=" + std::to_string(list.size()));
  }
  return list.front();
}

// Searches the lobby's raw room list, not rooms, so it can find a room that CreateRooms left out.
// The first match that can be built wins; a match that throws is logged and the search goes on.
std::optional<RoomInfoRv> LobbyController::SearchRoom(
    const std::function<bool(const engine::net::RoomListEntry&)>& predicate) const {
  const MasterServerManager* msm = master();
  if (msm == nullptr || !msm->GetRoomList()) return std::nullopt;
  for (const auto& [name, room] : *msm->GetRoomList()) {
    if (!predicate(room)) continue;
    try {
      return RoomInfoRv(room, currentRule());
    } catch (const std::exception& error) {
      ReportSkippedRoom(name, error);
    }
  }
  return std::nullopt;
}

// The room name is derived from both the word and the lobby's name, so the same inputs have to be
// used when the room is created. An empty word finds nothing.
std::optional<RoomInfoRv> LobbyController::SearchRoomByPassword(const std::string& password) const {
  const MasterServerManager* msm = master();
  if (msm == nullptr || password.empty()) return std::nullopt;
  const std::string name = PasswordRoomName::Create(password, msm->lobbyName());
  std::optional<RoomInfoRv> found = SearchRoom([&name](const engine::net::RoomListEntry& room) {
    // The name alone isn't enough: the room must also be marked as a password room.
    return room.name == name && RoomInfoRv::IsPasswordRoom(room.properties);
  });
  // The word is attached to the result here because the search compares only the derived name.
  if (found) found->SetTypedPassword(password);
  return found;
}

}  // namespace daifugo::lobby
