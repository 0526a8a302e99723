// The relay's ENet transport: one host, one reliable ordered channel, one RelayCore.
#pragma once

#include <enet/enet.h>

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "RelayConfig.h"
#include "RelayCore.h"
#include "RelayLog.h"
#include "RelayOutbox.h"

namespace daifugo::relay {

class RelayServer : private RelayOutbox {
 public:
  RelayServer(const RelayConfig& config, RelayLog& log);
  ~RelayServer() override;
  RelayServer(const RelayServer&) = delete;
  RelayServer& operator=(const RelayServer&) = delete;

  // Binds the port; false (with a logged reason) when that is impossible.
  bool Start();
  // Serves until `stop` becomes true, then says goodbye to every peer.
  void Run(const std::atomic<bool>& stop);
  // One round of the loop: waits at most `timeoutMs` for traffic. For in-process use.
  void ServiceOnce(std::uint32_t timeoutMs);
  std::uint16_t port() const;  // the first port

 private:
  void Send(std::span<const ConnId> to, const engine::net::wire::Bytes& frame) override;
  void Close(ConnId conn, engine::net::wire::DisconnectCause cause) override;
  void Handle(const ENetEvent& event);
  void Drain(ENetHost* host);
  void WaitForTraffic(std::uint32_t timeoutMs);
  void Shutdown();

  const RelayConfig& config_;
  RelayLog& log_;
  RelayCore core_;
  std::vector<ENetHost*> hosts_;
  std::map<ConnId, ENetPeer*> peers_;
  ConnId nextConn_ = 1;
};

}  // namespace daifugo::relay
