/*
 * Keeps one pointer per service interface and answers each accessor with the installed object or,
 * while the pointer is null, with a static absent one. One macro list of interface and accessor
 * pairs generates the accessors, the Install overloads and the bodies of the two bulk methods, so
 * an interface added there reaches all of them.
 */
#include "services/Services.h"

#include "services/AbsentAds.h"
#include "services/AbsentCallTable.h"
#include "services/AbsentGameServer.h"
#include "services/AbsentMusicTracks.h"
#include "services/AbsentOnlinePlay.h"
#include "services/AbsentPushNotifications.h"
#include "services/AbsentRecords.h"
#include "services/AbsentScreens.h"
#include "services/AbsentSocial.h"

namespace daifugo::services {
namespace {

// One slot per interface: the installed implementation, or none (its absent class answers).
template <typename Interface>
Interface*& Slot() {
  // Each Interface type gets its own static, which starts null.
  static Interface* installed = nullptr;
  return installed;
}

template <typename Interface, typename Fallback>
Interface& Current() {
  // Built at the first call for this interface, even when an implementation is installed, and kept
  // until the program ends.
  static Fallback fallback;
  // The slot is read on every call, so an install takes effect at the next accessor call; a
  // reference obtained earlier still names the previous object.
  Interface* installed = Slot<Interface>();
  return installed != nullptr ? *installed : fallback;
}

}  // namespace

// Every interface with the accessor that answers it; the class in force while none is
// installed is the interface's name after "Absent".
#define DAIFUGO_SERVICE_INTERFACES(X) \
  X(OnlinePlay, Online)               \
  X(GameServer, Server)               \
  X(Records, Record)                  \
  X(Social, Friends)                  \
  X(Screens, Screen)                  \
  X(Ads, Ad)                          \
  X(PushNotifications, Notifications) \
  X(MusicTracks, Music)               \
  X(CallTable, Calls)

// The pointer's static type selects the slot, so putting a default back needs a typed null.
#define DAIFUGO_SERVICE_ACCESS(Interface, Accessor)   \
  Interface& Services::Accessor() {                   \
    return Current<Interface, Absent##Interface>();   \
  }                                                   \
  void Services::Install(Interface* implementation) { \
    Slot<Interface>() = implementation;               \
  }
DAIFUGO_SERVICE_INTERFACES(DAIFUGO_SERVICE_ACCESS)
#undef DAIFUGO_SERVICE_ACCESS

std::vector<std::string> Services::Uninstalled() {
  std::vector<std::string> names;
#define DAIFUGO_SERVICE_NAME_IF_MISSING(Interface, Accessor) \
  if (Slot<Interface>() == nullptr) names.emplace_back(#Interface);
  DAIFUGO_SERVICE_INTERFACES(DAIFUGO_SERVICE_NAME_IF_MISSING)
#undef DAIFUGO_SERVICE_NAME_IF_MISSING
  return names;
}

void Services::UninstallAll() {
// Only the pointers are cleared; the objects stay with their owners.
#define DAIFUGO_SERVICE_UNINSTALL(Interface, Accessor) Slot<Interface>() = nullptr;
  DAIFUGO_SERVICE_INTERFACES(DAIFUGO_SERVICE_UNINSTALL)
#undef DAIFUGO_SERVICE_UNINSTALL
}

#undef DAIFUGO_SERVICE_INTERFACES

}  // namespace daifugo::services
