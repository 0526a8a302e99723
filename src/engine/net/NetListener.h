// Receiver of the networking client's notifications. Every method runs on the main thread
// from NetClient::Service; the default does nothing, so a receiver overrides what it needs.
#pragma once

#include <span>
#include <string_view>

#include "engine/net/NetTypes.h"
#include "wire/Messages.h"

namespace engine::net {

class NetListener {
 public:
  virtual ~NetListener() = default;

  // Connected to the master server; raised again after every room leave.
  virtual void OnConnectedToMaster() {}
  virtual void OnJoinedLobby() {}
  // The first update after a lobby join is the lobby's full list (possibly empty); later
  // ones carry changed and removed rooms only.
  virtual void OnRoomListUpdate(std::span<const RoomListEntry> /*rooms*/) {}
  virtual void OnCreatedRoom() {}
  virtual void OnJoinedRoom() {}
  virtual void OnCreateRoomFailed(ErrorCode /*code*/) {}
  virtual void OnJoinRoomFailed(ErrorCode /*code*/) {}
  virtual void OnJoinRandomFailed(ErrorCode /*code*/) {}
  // Any other refused request (a close request of a non-master, a full property table).
  virtual void OnRequestFailed(wire::MessageType /*request*/, ErrorCode /*code*/) {}
  virtual void OnLeftRoom() {}
  virtual void OnMemberEntered(const MemberInfo& /*member*/) {}
  // Raised after the client already knows the new master.
  virtual void OnMemberLeft(const MemberInfo& /*member*/) {}
  virtual void OnMasterClientSwitched(const MemberInfo& /*newMaster*/) {}
  virtual void OnRoomPropertiesChanged(const PropertyTable& /*changed*/) {}
  virtual void OnMemberPropertiesChanged(const MemberInfo& /*member*/,
                                         const PropertyTable& /*changed*/) {}
  virtual void OnCall(const NetCall& /*call*/) {}
  // A voice frame of another member; delivered as it arrives, outside the ordered queue.
  virtual void OnVoiceFrame(const NetVoiceFrame& /*frame*/) {}
  // The room's scene: load it, then call NetClient::NotifySceneLoaded. Delivery of further
  // messages waits until then.
  virtual void OnLoadScene(std::string_view /*scene*/) {}
  virtual void OnDisconnected(DisconnectCause /*cause*/) {}
};

}  // namespace engine::net
