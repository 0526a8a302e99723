#pragma once
// One accepted connection of the backends' HTTP front, driven by the events of one loop: it
// holds no thread while it waits for a client, however slowly the client sends. A request
// must arrive whole (head and body) within the request time, measured for the first request
// from the accept and for later ones from their first byte; between requests a connection
// may stay idle for a second. A body declared larger than the cap, or framed otherwise than
// by one plain decimal length, is refused from the head alone and the connection closes; so is
// a large body when the large bodies being read already hold the memory they may share.

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ByteBudget.h"
#include "ConnectionCounter.h"
#include "HttpExchange.h"
#include "HttpGuardSettings.h"
#include "HttpRoutes.h"

namespace daifugo::gameserver {

// What every connection of one server shares.
struct HttpContext {
  HttpGuardSettings settings;
  const HttpRoutes* routes = nullptr;
  std::function<std::string()> refusal;  // the answer body to a request refused from its head
  std::atomic<bool> stopping{false};
  // Bodies above kSmallBody are read only within this many bytes in all (the connections
  // once had a thread each and were 256 at most: as many bodies at the cap).
  ByteBudget largeBodies{256u * 1024 * 1024};
  static constexpr std::size_t kSmallBody = 64 * 1024;
};

class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
 public:
  using Clock = std::chrono::steady_clock;

  HttpConnection(boost::asio::ip::tcp::socket socket, ConnectionCounter::Lease lease,
                 HttpContext& context);
  ~HttpConnection();
  HttpConnection(const HttpConnection&) = delete;
  HttpConnection& operator=(const HttpConnection&) = delete;

  void Start();
  // From any thread: ends the connection once no answer is being made or written.
  void StopSoon();

 private:
  using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;

  void AwaitRequest();
  void BeginRequest();
  // Hands the bytes read to the parser, reading more while the request is not whole.
  void Continue();
  void ReadMore();
  void OnRead(const boost::system::error_code& error, std::size_t bytes);
  // The head is whole: its body is read, or the request is refused from it.
  void OnHead();
  void OnHeadError(const boost::system::error_code& error);
  // Whether the body the head declares may be read now; a large one takes its share.
  bool ReserveBody();
  void ReleaseBody();
  void Refuse();
  void OnRequest();
  void Reply(HttpReply reply, bool keepAlive);
  // Writes what the socket takes at once; the rest, if any, when the client takes it.
  void WriteAnswer(bool keepAlive);
  void WriteStalled(const HttpReply& reply, bool keepAlive);
  void OnWritten(const boost::system::error_code& error, bool keepAlive);
  // The connection closes at `deadline` unless it is moved again before. The timer is set
  // again only for an earlier deadline; one that fires early sets itself for the later one.
  void ArmDeadline(Clock::time_point deadline);
  void SetTimer(Clock::time_point at);
  void OnDeadline(const boost::system::error_code& error);
  void Close();

  boost::asio::ip::tcp::socket socket_;
  boost::asio::steady_timer deadline_;
  boost::asio::steady_timer stall_;
  ConnectionCounter::Lease lease_;
  HttpContext& context_;
  std::string remoteAddress_;
  boost::beast::flat_buffer buffer_;
  std::optional<Parser> parser_;
  std::string head_;  // the answer being written
  std::string body_;
  std::string tail_;
  Clock::time_point deadlineAt_;
  Clock::time_point timerAt_;
  bool timerSet_ = false;
  std::size_t reservedBody_ = 0;
  bool headChecked_ = false;  // the current request's head has passed its checks
  bool idle_ = false;         // waiting between requests: the first byte starts the request time
  bool answering_ = false;    // a stop waits for the answer being made or written
  bool closed_ = false;
};

// Whether a request head's declared body may be read: one decimal Content-Length within
// `maxBytes`, and no other framing.
bool DeclaresAcceptableBody(
    const boost::beast::http::request_parser<boost::beast::http::string_body>::value_type& request,
    std::size_t maxBytes);

}  // namespace daifugo::gameserver
