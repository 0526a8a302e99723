#pragma once
// Plain TCP clients of the game server for the hostile tests: each binds its own loopback
// source address (127.0.0.N), so that tests can act as several distinct clients.

#include <chrono>
#include <string>

namespace daifugo::hostile {

using Clock = std::chrono::steady_clock;

// A connected TCP socket from `source` to 127.0.0.1:port, or -1.
int ConnectFrom(const std::string& source, int port);
bool SendAll(int fd, const std::string& bytes);
// True when the peer has closed the connection (or reset it) within `wait`.
bool ClosedWithin(int fd, std::chrono::milliseconds wait);

// A MessagePack status request body of the device `termId` (8 to 31 characters).
std::string StatusBody(const std::string& termId);
// A request head for `action` declaring `contentLength` (given as text, as a client could).
std::string RequestHead(const std::string& action, const std::string& contentLength);

struct HttpAnswer {
  int status = 0;  // 0: no complete answer
  std::string body;
  bool closes = false;  // the server said it closes the connection
};
// Reads one answer within `wait`.
HttpAnswer ReadAnswer(int fd, std::chrono::milliseconds wait);
// Whether an answer body is the protocol's error block.
bool IsErrorBlock(const std::string& body);

// One whole request on a new connection from `source`; its answer.
HttpAnswer Post(const std::string& source, int port, const std::string& action,
                const std::string& body);

}  // namespace daifugo::hostile
