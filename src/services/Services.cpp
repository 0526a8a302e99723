#include "services/Services.h"

#include "services/AbsentRecords.h"
#include "services/AbsentScreens.h"
#include "services/Ads.h"
#include "services/GameServer.h"
#include "services/OnlinePlay.h"
#include "services/Records.h"
#include "services/Screens.h"
#include "services/Social.h"

namespace daifugo::services {
namespace {

// One slot per interface: the installed implementation, or the interface's own safe answers.
template <typename Interface>
Interface*& Slot() {
  static Interface* installed = nullptr;
  return installed;
}

// The implementation in force while none is installed.
template <typename Interface>
struct Absent {
  using Type = Interface;
};
template <>
struct Absent<Records> {
  using Type = AbsentRecords;
};
template <>
struct Absent<Screens> {
  using Type = AbsentScreens;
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

bool Services::AllInstalled() {
  return Slot<OnlinePlay>() && Slot<GameServer>() && Slot<Records>() && Slot<Social>() &&
         Slot<Screens>() && Slot<Ads>();
}

void Services::UninstallAll() {
  Slot<OnlinePlay>() = nullptr;
  Slot<GameServer>() = nullptr;
  Slot<Records>() = nullptr;
  Slot<Social>() = nullptr;
  Slot<Screens>() = nullptr;
  Slot<Ads>() = nullptr;
}

}  // namespace daifugo::services
