// The peers of one port that have not been admitted by their hello yet: those in ENet's
// handshake and those connected but still silent. They must cost little and leave soon, as a
// flood of connect requests (their source addresses are easily forged) would otherwise hold
// every peer slot for ENet's full timeout.
//
// Every datagram that opens a connection is screened before ENet reads it: it is dropped when
// its address already has maxPendingPerAddress pending peers; when the port's maxPendingPeers
// are all taken, the oldest unfinished handshake gives way to it, or, when there is none, the
// oldest connected peer still silent, so a real player's connect always gets a slot. A new
// peer gets the short handshake timeout as soon as it appears. Belongs to the port's thread.
#pragma once

#include <enet/enet.h>

#include <cstdint>
#include <vector>

#include "RelayConfig.h"
#include "RelayConnection.h"

namespace daifugo::relay {

class PendingPeers {
 public:
  PendingPeers(const RelayConfig& config, std::size_t slots);

  // Whether a received datagram (host->receivedData) is to be dropped unread.
  bool Screen(ENetHost* host);
  // After a service call: the peers that appeared in it get their stamp and timeout.
  void Watch(ENetHost* host, Clock::time_point now);
  // When the peer appeared; `now` for one not seen yet.
  Clock::time_point AppearedAt(const ENetHost* host, const ENetPeer* peer,
                               Clock::time_point now) const;
  void Admit(const ENetHost* host, const ENetPeer* peer);
  // The connected peers that gave way in the last service call, which the caller ends (they
  // have connections of their own) and forgets; the list is emptied.
  std::vector<ENetPeer*> TakeEvicted();

 private:
  struct Slot {
    std::uint32_t connectId = 0;
    bool watched = false;
    bool admitted = false;
    bool evicted = false;
    Clock::time_point appeared{};
  };
  bool Matches(const Slot& slot, const ENetPeer& peer) const;
  bool IsPending(const ENetHost* host, const ENetPeer& peer) const;
  bool IsSilent(const ENetHost* host, const ENetPeer& peer) const;
  bool IsOlder(const ENetHost* host, const ENetPeer& peer, const ENetPeer* than) const;
  // Makes room for one more pending peer; false when none may give way.
  bool GiveWay(ENetHost* host, ENetPeer* unfinished, ENetPeer* silent);

  const RelayConfig& config_;
  std::vector<Slot> slots_;
  std::vector<ENetPeer*> evicted_;
  bool connectsLetIn_ = false;
};

// Whether a datagram asks for a new connection; its connect id goes to *connectId.
bool IsConnectRequest(const std::uint8_t* data, std::size_t length, std::uint32_t* connectId);

}  // namespace daifugo::relay
