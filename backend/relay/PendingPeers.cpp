/*
 * Limits the peers that have not said hello, using one slot of notes for each place in ENet's peer
 * array. Screen looks at a datagram before ENet does and may pick a peer to give way; Watch then
 * stamps the handshakes that the service call began, and Admit takes a peer out of the count. A
 * silent peer that gives way is only marked and listed, so the caller must fetch the list with
 * TakeEvicted after the service call and end those connections.
 */
#include "PendingPeers.h"

#include <arpa/inet.h>

#include <cstddef>
#include <cstring>
#include <utility>

namespace daifugo::relay {
namespace {

// CONNECTION_SUCCEEDED counts here but not as unfinished below: such a peer takes up a pending
// place, yet is never picked to give way.
bool IsHandshaking(const ENetPeer& peer) {
  return peer.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT ||
         peer.state == ENET_PEER_STATE_CONNECTION_PENDING ||
         peer.state == ENET_PEER_STATE_CONNECTION_SUCCEEDED;
}

// A handshake ENet has not finished: the peer may be a forged address's, and costs nothing
// to drop.
bool IsUnfinished(const ENetPeer& peer) {
  return peer.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT ||
         peer.state == ENET_PEER_STATE_CONNECTION_PENDING;
}

// ENet keeps its peers in one array, so the distance from its start is the index. The slots must
// number at least the host's peerCount.
std::size_t SlotOf(const ENetHost* host, const ENetPeer* peer) {
  return static_cast<std::size_t>(peer - host->peers);
}

}  // namespace

bool IsConnectRequest(const std::uint8_t* data, std::size_t length, std::uint32_t* connectId) {
  ENetProtocolHeader header{};
  // Two bytes are enough to read the peer id; the sent time after it is optional. The fields are
  // copied out with memcpy because a datagram's bytes need not be aligned for the structs.
  if (length < offsetof(ENetProtocolHeader, sentTime)) return false;
  std::memcpy(&header.peerID, data, sizeof header.peerID);
  const std::uint16_t field = ntohs(header.peerID);
  const std::uint16_t peerId =
      field & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
  // Only a datagram without a peer of its own can open a connection.
  if (peerId != ENET_PROTOCOL_MAXIMUM_PEER_ID) return false;
  // With its flag set the sent time makes the header 4 bytes long, without it 2, and the command
  // starts right behind.
  const std::size_t headerSize = (field & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0
                                     ? sizeof(ENetProtocolHeader)
                                     : offsetof(ENetProtocolHeader, sentTime);
  ENetProtocolConnect connect{};
  if (length < headerSize + sizeof connect) return false;
  std::memcpy(&connect, data + headerSize, sizeof connect);
  // The command byte also carries flags in its high bits, so it is masked before it is compared.
  if ((connect.header.command & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT) {
    return false;
  }
  *connectId = connect.connectID;  // as ENet keeps it, in wire order
  return true;
}

PendingPeers::PendingPeers(const RelayConfig& config, std::size_t slots)
    : config_(config), slots_(slots) {}

// ENet reuses a peer's place for later connections. A slot speaks for the present one only while
// the connect ids agree, so nothing has to be cleared when a peer leaves.
bool PendingPeers::Matches(const Slot& slot, const ENetPeer& peer) const {
  return slot.watched && slot.connectId == peer.connectID;
}

bool PendingPeers::IsPending(const ENetHost* host, const ENetPeer& peer) const {
  if (IsHandshaking(peer)) return true;
  // A connected peer whose slot does not match still counts. An evicted one stops counting at
  // once, though its connection ends later, so it is not made to give way twice.
  const Slot& slot = slots_[SlotOf(host, &peer)];
  return peer.state == ENET_PEER_STATE_CONNECTED &&
         !(Matches(slot, peer) && (slot.admitted || slot.evicted));
}

// Connected, not admitted and not already giving way: a peer whose hello has not come.
bool PendingPeers::IsSilent(const ENetHost* host, const ENetPeer& peer) const {
  const Slot& slot = slots_[SlotOf(host, &peer)];
  return peer.state == ENET_PEER_STATE_CONNECTED && Matches(slot, peer) && !slot.admitted &&
         !slot.evicted;
}

// The comparison is strict, so of two peers stamped by the same Watch the one earlier in ENet's
// array is kept.
bool PendingPeers::IsOlder(const ENetHost* host, const ENetPeer& peer, const ENetPeer* than) const {
  return than == nullptr ||
         slots_[SlotOf(host, &peer)].appeared < slots_[SlotOf(host, than)].appeared;
}

bool PendingPeers::GiveWay(ENetHost* host, ENetPeer* unfinished, ENetPeer* silent) {
  if (unfinished != nullptr) {
    enet_peer_reset(unfinished);  // an unfinished handshake: no connection to tell
    return true;
  }
  if (silent == nullptr) return false;
  // A connection of its own: it is ended after this service call, outside ENet's receive.
  slots_[SlotOf(host, silent)].evicted = true;
  evicted_.push_back(silent);
  return true;
}

std::vector<ENetPeer*> PendingPeers::TakeEvicted() {
  return std::exchange(evicted_, {});
}

bool PendingPeers::Screen(ENetHost* host) {
  std::uint32_t connectId = 0;
  if (!IsConnectRequest(static_cast<const std::uint8_t*>(host->receivedData),
                        host->receivedDataLength, &connectId)) {
    return false;
  }
  const ENetAddress& from = host->receivedAddress;
  std::size_t pending = 0;
  std::size_t fromAddress = 0;
  ENetPeer* oldestUnfinished = nullptr;
  ENetPeer* oldestSilent = nullptr;
  for (ENetPeer* peer = host->peers; peer < host->peers + host->peerCount; ++peer) {
    if (!IsPending(host, *peer)) continue;
    // This test comes before the limits: a client that sends its connect again must not push out
    // another peer or be refused because of its own first request.
    if (peer->address.host == from.host && peer->address.port == from.port &&
        peer->connectID == connectId) {
      return false;  // a repeat of a request ENet knows, which it ignores
    }
    ++pending;
    if (peer->address.host == from.host) ++fromAddress;
    // Peers of this very service call are not stamped yet; they are the newest anyway.
    if (IsUnfinished(*peer) && Matches(slots_[SlotOf(host, peer)], *peer) &&
        IsOlder(host, *peer, oldestUnfinished)) {
      oldestUnfinished = peer;
    }
    if (IsSilent(host, *peer) && IsOlder(host, *peer, oldestSilent)) oldestSilent = peer;
  }
  // Checked before any peer gives way, so an address at its limit cannot cost others their place.
  // Ports are not told apart: with a limit of 16, a host's seventeenth pending connect is dropped
  // from whichever port it comes.
  if (fromAddress >= config_.maxPendingPerAddress) return true;
  if (pending >= config_.maxPendingPeers && !GiveWay(host, oldestUnfinished, oldestSilent)) {
    return true;
  }
  // Only a connect let through here can add a handshake, so Watch scans the peers just after such
  // a call.
  connectsLetIn_ = true;
  return false;
}

void PendingPeers::Watch(ENetHost* host, Clock::time_point now) {
  if (!connectsLetIn_) return;
  connectsLetIn_ = false;
  for (ENetPeer* peer = host->peers; peer < host->peers + host->peerCount; ++peer) {
    Slot& slot = slots_[SlotOf(host, peer)];
    // A peer already stamped keeps its first time; a new stamp on each call would make it look
    // young and upset the order of giving way.
    if (!IsHandshaking(*peer) || Matches(slot, *peer)) continue;
    // The whole slot is replaced, which also clears the admitted and evicted marks of the
    // connection that had this place before.
    slot = Slot{peer->connectID, true, false, false, now};
    // With minimum and maximum equal, ENet gives the peer up after this time without an
    // acknowledgement, however many retries it has made.
    enet_peer_timeout(peer, ENET_PEER_TIMEOUT_LIMIT, config_.handshakeTimeoutMs,
                      config_.handshakeTimeoutMs);
  }
}

Clock::time_point PendingPeers::AppearedAt(const ENetHost* host, const ENetPeer* peer,
                                           Clock::time_point now) const {
  const Slot& slot = slots_[SlotOf(host, peer)];
  return Matches(slot, *peer) ? slot.appeared : now;
}

// The id and the watched mark are set too, so the admission holds even when Watch has not stamped
// this connection and the slot still describes an earlier one.
void PendingPeers::Admit(const ENetHost* host, const ENetPeer* peer) {
  Slot& slot = slots_[SlotOf(host, peer)];
  slot.connectId = peer->connectID;
  slot.watched = true;
  slot.admitted = true;
}

}  // namespace daifugo::relay
