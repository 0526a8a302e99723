// GCC, optimising with the sanitizers, takes the empty optional Beast's parser returns for a
// missing length for a read of uninitialised memory once it inlines the parser here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "HttpConnection.h"

#include <algorithm>
#include <array>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/read_size.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/status.hpp>
#include <charconv>
#include <cstdio>
#include <limits>
#include <utility>

namespace daifugo::gameserver {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;
using ErrorCode = boost::system::error_code;

// A connection may wait this long between its requests.
constexpr auto kKeepAliveIdle = std::chrono::seconds(1);
// An answer must be taken by the client within this.
constexpr auto kWriteTimeout = std::chrono::seconds(5);
constexpr std::uint32_t kHeadLimit = 8192;
// The most one read takes from the socket.
constexpr std::size_t kReadSize = 65536;
// Room for a usual request, head and body, in one read.
constexpr std::size_t kReadAtLeast = 4096;
constexpr std::size_t kMaxLengthDigits = 19;
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

bool IsDecimalLength(std::string_view text) {
  if (text.empty() || text.size() > kMaxLengthDigits) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string_view View(boost::beast::string_view text) {
  return {text.data(), text.size()};
}

// A head the parser refused for the way it frames its body: answered like a body over the cap.
bool IsFramingError(const ErrorCode& error) {
  return error == http::error::bad_content_length || error == http::error::bad_transfer_encoding ||
         error == http::error::body_limit;
}

std::string ChunkOf(std::string_view bytes) {
  char size[20];
  std::snprintf(size, sizeof size, "%zx\r\n", bytes.size());
  return std::string(size) + std::string(bytes) + "\r\n";
}

// The answer's head, written over `head` (whose room is kept from one answer to the next).
void WriteHead(const HttpReply& reply, bool keepAlive, bool chunked, std::string& head) {
  const std::string_view reason =
      View(http::obsolete_reason(static_cast<http::status>(reply.status)));
  head.assign("HTTP/1.1 ");
  head.append(std::to_string(reply.status)).append(" ").append(reason).append("\r\n");
  if (!reply.contentType.empty())
    head.append("Content-Type: ").append(reply.contentType).append("\r\n");
  if (chunked) {
    head.append("Transfer-Encoding: chunked\r\n");
  } else {
    head.append("Content-Length: ").append(std::to_string(reply.body.size())).append("\r\n");
  }
  head.append(keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n");
}

}  // namespace

bool DeclaresAcceptableBody(const http::request_parser<http::string_body>::value_type& request,
                            std::size_t maxBytes) {
  if (request.count(http::field::transfer_encoding) != 0) return false;
  if (request.count(http::field::content_length) != 1) return false;
  const std::string_view length = View(request[http::field::content_length]);
  if (!IsDecimalLength(length)) return false;
  // Nineteen digits at most always fit.
  std::uint64_t bytes = 0;
  std::from_chars(length.data(), length.data() + length.size(), bytes);
  return bytes <= maxBytes;
}

HttpConnection::HttpConnection(tcp::socket socket, ConnectionCounter::Lease lease,
                               HttpContext& context)
    : socket_(std::move(socket)),
      deadline_(socket_.get_executor()),
      stall_(socket_.get_executor()),
      lease_(std::move(lease)),
      context_(context) {
  ErrorCode error;
  const tcp::endpoint peer = socket_.remote_endpoint(error);
  if (!error) remoteAddress_ = peer.address().to_string();
  socket_.set_option(tcp::no_delay(true), error);  // head and body leave at once
  // Answers are written at once where the socket takes them (see WriteAnswer).
  socket_.non_blocking(true, error);
}

HttpConnection::~HttpConnection() {
  ReleaseBody();
}

void HttpConnection::Start() {
  asio::post(socket_.get_executor(), [self = shared_from_this()] {
    // The first request is due whole from the accept.
    self->ArmDeadline(Clock::now() +
                      std::chrono::milliseconds(self->context_.settings.requestTimeoutMs));
    self->BeginRequest();
    self->Continue();
  });
}

void HttpConnection::StopSoon() {
  asio::post(socket_.get_executor(), [self = shared_from_this()] {
    self->stall_.cancel();
    if (!self->answering_) self->Close();
  });
}

void HttpConnection::AwaitRequest() {
  if (context_.stopping) return Close();
  BeginRequest();
  if (buffer_.size() > 0) {
    // A request sent before its answer was read: parsed on a later turn of the loop, so that a
    // long run of them never nests.
    ArmDeadline(Clock::now() + std::chrono::milliseconds(context_.settings.requestTimeoutMs));
    asio::post(socket_.get_executor(), [self = shared_from_this()] {
      if (!self->closed_) self->Continue();
    });
    return;
  }
  // Later requests are due whole from their first byte.
  idle_ = true;
  ArmDeadline(Clock::now() + kKeepAliveIdle);
  ReadMore();
}

void HttpConnection::BeginRequest() {
  parser_.emplace();
  parser_->header_limit(kHeadLimit);
  // The declared length is checked from the head. (A limit of none would refuse every body:
  // this Beast compares lengths with an empty optional as with the smallest value.)
  parser_->body_limit(std::numeric_limits<std::uint64_t>::max());
  headChecked_ = false;
}

void HttpConnection::Continue() {
  while (buffer_.size() > 0) {
    ErrorCode error;
    const std::size_t used = parser_->put(buffer_.data(), error);
    buffer_.consume(used);
    if (error == http::error::need_more) break;
    if (error) return headChecked_ ? Close() : OnHeadError(error);
    if (!headChecked_ && parser_->is_header_done()) {
      headChecked_ = true;
      return OnHead();
    }
    if (parser_->is_done()) return OnRequest();
    if (used == 0) break;
  }
  ReadMore();
}

void HttpConnection::ReadMore() {
  socket_.async_read_some(
      buffer_.prepare(std::max(kReadAtLeast, boost::beast::read_size(buffer_, kReadSize))),
      [self = shared_from_this()](const ErrorCode& error, std::size_t bytes) {
        self->OnRead(error, bytes);
      });
}

void HttpConnection::OnRead(const ErrorCode& error, std::size_t bytes) {
  if (closed_) return;
  // The end of the stream, inside a request or between two, ends the connection.
  if (error) return Close();
  buffer_.commit(bytes);
  if (std::exchange(idle_, false)) {
    ArmDeadline(Clock::now() + std::chrono::milliseconds(context_.settings.requestTimeoutMs));
  }
  Continue();
}

void HttpConnection::OnHeadError(const ErrorCode& error) {
  if (IsFramingError(error)) return Refuse();
  HttpReply malformed;
  malformed.status = 400;
  Reply(malformed, false);
}

void HttpConnection::OnHead() {
  const auto& request = parser_->get();
  const bool declaresBody = request.method() == http::verb::post ||
                            request.count(http::field::content_length) != 0 ||
                            request.count(http::field::transfer_encoding) != 0;
  if (declaresBody &&
      (!DeclaresAcceptableBody(request, context_.settings.maxBodyBytes) || !ReserveBody())) {
    return Refuse();
  }
  if (parser_->is_done()) return OnRequest();
  // The body is parsed as it comes, to its end.
  parser_->eager(true);
  if (!boost::beast::iequals(request[http::field::expect], "100-continue")) return Continue();
  asio::async_write(socket_, asio::buffer(kContinue.data(), kContinue.size()),
                    [self = shared_from_this()](const ErrorCode& written, std::size_t) {
                      if (written || self->closed_) return self->Close();
                      self->Continue();
                    });
}

void HttpConnection::Refuse() {
  // Refused from the head: the body is never read, so the connection ends with the answer.
  HttpReply refused;
  refused.contentType = "application/x-msgpack";
  refused.body = context_.refusal();
  Reply(refused, false);
}

bool HttpConnection::ReserveBody() {
  const std::uint64_t length = parser_->content_length().value_or(0);
  if (length <= HttpContext::kSmallBody) return true;
  if (!context_.largeBodies.TryTake(length)) return false;
  reservedBody_ = length;
  return true;
}

void HttpConnection::ReleaseBody() {
  context_.largeBodies.Give(std::exchange(reservedBody_, 0));
}

void HttpConnection::OnRequest() {
  auto message = parser_->release();
  parser_.reset();
  const std::string_view target = View(message.target());
  HttpRequest request{std::string(View(message.method_string())),
                      std::string(target.substr(0, target.find('?'))), std::move(message.body()),
                      remoteAddress_};
  const bool keepAlive = message.keep_alive();
  answering_ = true;
  HttpReply reply = context_.routes->Answer(request);
  request.body = std::string();
  ReleaseBody();
  Reply(std::move(reply), keepAlive && !context_.stopping);
}

void HttpConnection::Reply(HttpReply reply, bool keepAlive) {
  answering_ = true;
  if (reply.stallSeconds > 0) return WriteStalled(reply, keepAlive);
  WriteHead(reply, keepAlive, false, head_);
  body_ = std::move(reply.body);
  WriteAnswer(keepAlive);
}

void HttpConnection::WriteAnswer(bool keepAlive) {
  // An answer mostly fits the socket's buffer and leaves in this one call.
  std::array<asio::const_buffer, 2> buffers{asio::buffer(head_), asio::buffer(body_)};
  ErrorCode error;
  const std::size_t sent = socket_.write_some(buffers, error);
  if (error != asio::error::would_block && (error || sent == head_.size() + body_.size())) {
    return OnWritten(error, keepAlive);
  }
  ArmDeadline(Clock::now() + kWriteTimeout);
  const std::size_t headSent = std::min(sent, head_.size());
  buffers = {asio::buffer(head_) + headSent, asio::buffer(body_) + (sent - headSent)};
  asio::async_write(socket_, buffers,
                    [self = shared_from_this(), keepAlive](const ErrorCode& written, std::size_t) {
                      self->OnWritten(written, keepAlive);
                    });
}

void HttpConnection::WriteStalled(const HttpReply& reply, bool keepAlive) {
  const auto stall = std::chrono::seconds(reply.stallSeconds);
  ArmDeadline(Clock::now() + stall + kWriteTimeout);
  const std::string_view body = reply.body;
  const std::size_t half = body.size() / 2;
  WriteHead(reply, keepAlive, true, head_);
  body_ = half > 0 ? ChunkOf(body.substr(0, half)) : std::string();
  tail_ = (body.size() > half ? ChunkOf(body.substr(half)) : std::string()) + "0\r\n\r\n";
  const std::array<asio::const_buffer, 2> buffers{asio::buffer(head_), asio::buffer(body_)};
  asio::async_write(
      socket_, buffers,
      [self = shared_from_this(), stall, keepAlive](const ErrorCode& error, std::size_t) {
        if (error || self->closed_ || self->context_.stopping) return self->Close();
        self->stall_.expires_after(stall);
        self->stall_.async_wait([self, keepAlive](const ErrorCode& waited) {
          // A stopping server ends the wait and the answer with it.
          if (waited || self->closed_ || self->context_.stopping) return self->Close();
          asio::async_write(self->socket_, asio::buffer(self->tail_),
                            [self, keepAlive](const ErrorCode& written, std::size_t) {
                              self->OnWritten(written, keepAlive);
                            });
        });
      });
}

void HttpConnection::OnWritten(const ErrorCode& error, bool keepAlive) {
  answering_ = false;
  if (error || !keepAlive || closed_ || context_.stopping) return Close();
  AwaitRequest();
}

void HttpConnection::ArmDeadline(Clock::time_point deadline) {
  deadlineAt_ = deadline;
  if (!timerSet_ || deadline < timerAt_) SetTimer(deadline);
}

void HttpConnection::SetTimer(Clock::time_point at) {
  timerSet_ = true;
  timerAt_ = at;
  deadline_.expires_at(at);
  deadline_.async_wait(
      [self = shared_from_this()](const ErrorCode& error) { self->OnDeadline(error); });
}

void HttpConnection::OnDeadline(const ErrorCode& error) {
  // A wait cancelled (the timer was set earlier, or the connection closed) changes nothing.
  if (error || closed_) return;
  timerSet_ = false;
  if (deadlineAt_ > Clock::now()) return SetTimer(deadlineAt_);
  Close();
}

void HttpConnection::Close() {
  if (closed_) return;
  closed_ = true;
  answering_ = false;
  ErrorCode ignored;
  socket_.shutdown(tcp::socket::shutdown_both, ignored);
  socket_.close(ignored);
  deadline_.cancel();
  stall_.cancel();
}

}  // namespace daifugo::gameserver
