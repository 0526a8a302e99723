/*
 * Turns a frame into one ENet packet queued for each receiver, reliable for control and
 * unsequenced for voice, so that a lost voice frame is not sent again and holds up none after it.
 */
#include "PortOutbox.h"

#include "wire/WireLimits.h"

namespace daifugo::relay {

using engine::net::wire::Bytes;
using engine::net::wire::WireLimits;

void PortOutbox::Send(std::span<const ConnId> to, const Bytes& frame) {
  SendOn(to, frame, WireLimits::kControlChannel, ENET_PACKET_FLAG_RELIABLE);
}

void PortOutbox::SendVoice(std::span<const ConnId> to, const Bytes& frame) {
  SendOn(to, frame, WireLimits::kVoiceChannel, ENET_PACKET_FLAG_UNSEQUENCED);
}

void PortOutbox::SendOn(std::span<const ConnId> to, const Bytes& frame, std::uint8_t channel,
                        std::uint32_t flags) {
  // One packet for all receivers, through ENet's reference count.
  ENetPacket* packet = enet_packet_create(frame.data(), frame.size(), flags);
  if (packet == nullptr) return;
  for (ConnId conn : to) {
    const auto peer = peers_.find(conn);
    // An unknown id or a failed send skips that receiver alone.
    if (peer != peers_.end() && enet_peer_send(peer->second, channel, packet) == 0) {
      unsent_ = true;
    }
  }
  // Each queued send holds a reference, and ENet frees the packet with the last one. If none was
  // taken, as with an empty list, it has to be freed here.
  if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

}  // namespace daifugo::relay
