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
  static Interface* installed = nullptr;
  return installed;
}

// The implementation in force while none is installed.
template <typename Interface>
struct Absent;
template <>
struct Absent<OnlinePlay> {
  using Type = AbsentOnlinePlay;
};
template <>
struct Absent<GameServer> {
  using Type = AbsentGameServer;
};
template <>
struct Absent<Records> {
  using Type = AbsentRecords;
};
template <>
struct Absent<Social> {
  using Type = AbsentSocial;
};
template <>
struct Absent<Screens> {
  using Type = AbsentScreens;
};
template <>
struct Absent<Ads> {
  using Type = AbsentAds;
};
template <>
struct Absent<PushNotifications> {
  using Type = AbsentPushNotifications;
};
template <>
struct Absent<MusicTracks> {
  using Type = AbsentMusicTracks;
};
template <>
struct Absent<CallTable> {
  using Type = AbsentCallTable;
};

template <typename Interface>
Interface& Current() {
  static typename Absent<Interface>::Type fallback;
  Interface* installed = Slot<Interface>();
  return installed != nullptr ? *installed : fallback;
}

}  // namespace

OnlinePlay& Services::Online() {
  return Current<OnlinePlay>();
}
GameServer& Services::Server() {
  return Current<GameServer>();
}
Records& Services::Record() {
  return Current<Records>();
}
Social& Services::Friends() {
  return Current<Social>();
}
Screens& Services::Screen() {
  return Current<Screens>();
}
Ads& Services::Ad() {
  return Current<Ads>();
}
PushNotifications& Services::Notifications() {
  return Current<PushNotifications>();
}
MusicTracks& Services::Music() {
  return Current<MusicTracks>();
}
CallTable& Services::Calls() {
  return Current<CallTable>();
}

void Services::Install(OnlinePlay* online) {
  Slot<OnlinePlay>() = online;
}
void Services::Install(GameServer* server) {
  Slot<GameServer>() = server;
}
void Services::Install(Records* records) {
  Slot<Records>() = records;
}
void Services::Install(Social* social) {
  Slot<Social>() = social;
}
void Services::Install(Screens* screens) {
  Slot<Screens>() = screens;
}
void Services::Install(Ads* ads) {
  Slot<Ads>() = ads;
}
void Services::Install(PushNotifications* notifications) {
  Slot<PushNotifications>() = notifications;
}
void Services::Install(MusicTracks* music) {
  Slot<MusicTracks>() = music;
}
void Services::Install(CallTable* calls) {
  Slot<CallTable>() = calls;
}

std::vector<std::string> Services::Uninstalled() {
  std::vector<std::string> names;
  const auto need = [&names](const void* installed, const char* name) {
    if (installed == nullptr) names.emplace_back(name);
  };
  need(Slot<OnlinePlay>(), "OnlinePlay");
  need(Slot<GameServer>(), "GameServer");
  need(Slot<Records>(), "Records");
  need(Slot<Social>(), "Social");
  need(Slot<Screens>(), "Screens");
  need(Slot<Ads>(), "Ads");
  need(Slot<PushNotifications>(), "PushNotifications");
  need(Slot<MusicTracks>(), "MusicTracks");
  need(Slot<CallTable>(), "CallTable");
  return names;
}

void Services::UninstallAll() {
  Slot<OnlinePlay>() = nullptr;
  Slot<GameServer>() = nullptr;
  Slot<Records>() = nullptr;
  Slot<Social>() = nullptr;
  Slot<Screens>() = nullptr;
  Slot<Ads>() = nullptr;
  Slot<PushNotifications>() = nullptr;
  Slot<MusicTracks>() = nullptr;
  Slot<CallTable>() = nullptr;
}

}  // namespace daifugo::services
