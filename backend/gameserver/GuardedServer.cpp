#include "GuardedServer.h"

#include <sys/resource.h>

#include <boost/asio/post.hpp>
#include <iostream>

namespace daifugo::gameserver {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using ErrorCode = boost::system::error_code;

// Descriptors kept free of connections: the listening socket, the databases, files.
constexpr rlim_t kSpareDescriptors = 64;
// After a failed accept (no descriptor left) the next one waits this long.
constexpr auto kAcceptPause = std::chrono::milliseconds(50);
// Answers being written when the server stops get this long to finish.
constexpr auto kStopGrace = std::chrono::seconds(6);

// Raises the descriptor limit as far as allowed; the connections it leaves room for.
std::size_t RoomForConnections(std::size_t wanted) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return wanted;
  const rlim_t needed = static_cast<rlim_t>(wanted) + kSpareDescriptors;
  if (limit.rlim_cur < needed) {
    limit.rlim_cur = std::min(needed, limit.rlim_max);
    ::setrlimit(RLIMIT_NOFILE, &limit);
    ::getrlimit(RLIMIT_NOFILE, &limit);
  }
  if (limit.rlim_cur >= needed) return wanted;
  return limit.rlim_cur > kSpareDescriptors
             ? static_cast<std::size_t>(limit.rlim_cur - kSpareDescriptors)
             : 1;
}

std::vector<std::unique_ptr<asio::io_context>> MakeLoops(int count) {
  std::vector<std::unique_ptr<asio::io_context>> loops;
  // One thread runs each loop.
  for (int i = 0; i < std::max(1, count); ++i)
    loops.push_back(std::make_unique<asio::io_context>(1));
  return loops;
}

}  // namespace

GuardedServer::GuardedServer(HttpGuardSettings settings, std::function<std::string()> refusal)
    : maxConnections_(static_cast<std::size_t>(settings.maxConnections)),
      loops_(MakeLoops(settings.threads)),
      acceptor_(*loops_.front()),
      acceptPause_(*loops_.front()) {
  context_.settings = std::move(settings);
  context_.refusal = std::move(refusal);
}

GuardedServer::~GuardedServer() {
  Stop();
  if (stopper_.joinable()) stopper_.join();
}

int GuardedServer::Bind() {
  ErrorCode error;
  tcp::resolver resolver(*loops_.front());
  const auto found =
      resolver.resolve(context_.settings.host, std::to_string(context_.settings.port),
                       tcp::resolver::numeric_service, error);
  if (error || found.empty()) return -1;
  const tcp::endpoint endpoint = found.begin()->endpoint();
  acceptor_.open(endpoint.protocol(), error);
  if (error) return -1;
  // SO_REUSEADDR lets a restart bind past old connections; without SO_REUSEPORT the port still
  // belongs to one listener only.
  acceptor_.set_option(tcp::acceptor::reuse_address(true), error);
  acceptor_.bind(endpoint, error);
  if (!error) acceptor_.listen(context_.settings.listenBacklog, error);
  if (error) {
    acceptor_.close(error);
    return -1;
  }
  return acceptor_.local_endpoint().port();
}

bool GuardedServer::Serve(const HttpRoutes& routes) {
  if (!acceptor_.is_open()) return false;
  const std::size_t room = RoomForConnections(maxConnections_);
  if (room < maxConnections_) {
    std::cerr << "warning: the descriptor limit leaves room for " << room << " of "
              << maxConnections_ << " connections\n";
  }
  connections_ = std::make_unique<ConnectionCounter>(
      static_cast<std::size_t>(context_.settings.maxConnectionsPerAddress), room);
  context_.routes = &routes;
  {
    const std::lock_guard lock(stopMutex_);
    if (context_.stopping) return true;
    serving_ = true;
    // The loops wait for connections until the server stops.
    for (const std::unique_ptr<Loop>& loop : loops_)
      keepRunning_.emplace_back(loop->get_executor());
  }
  Accept();
  std::vector<std::thread> threads;
  for (std::size_t i = 1; i < loops_.size(); ++i) {
    threads.emplace_back([loop = loops_[i].get()] { loop->run(); });
  }
  loops_.front()->run();
  for (std::thread& thread : threads) thread.join();
  {
    const std::lock_guard lock(stopMutex_);
    done_ = true;
  }
  stopped_.notify_all();
  return true;
}

void GuardedServer::Stop() {
  {
    const std::lock_guard lock(stopMutex_);
    if (context_.stopping.exchange(true)) return;
    if (!serving_) return;
  }
  asio::post(*loops_.front(), [this] {
    ErrorCode ignored;
    acceptor_.close(ignored);
    acceptPause_.cancel();
    CloseAll();
    for (KeepRunning& keep : keepRunning_) keep.reset();
  });
  // Clients that do not take their answers are not waited for long.
  stopper_ = std::thread([this] {
    std::unique_lock lock(stopMutex_);
    if (stopped_.wait_for(lock, kStopGrace, [this] { return done_; })) return;
    for (const std::unique_ptr<Loop>& loop : loops_) loop->stop();
  });
}

void GuardedServer::Accept() {
  // Each connection goes to the next loop in turn, and stays there.
  Loop& loop = *loops_[nextLoop_++ % loops_.size()];
  acceptor_.async_accept(loop, [this](const ErrorCode& error, tcp::socket socket) {
    if (context_.stopping || !acceptor_.is_open()) return;
    if (!error) {
      Admit(std::move(socket));
      return Accept();
    }
    // Out of descriptors, most likely: try again shortly rather than at once.
    acceptPause_.expires_after(kAcceptPause);
    acceptPause_.async_wait([this](const ErrorCode& waited) {
      if (!waited && !context_.stopping) Accept();
    });
  });
}

void GuardedServer::Admit(tcp::socket socket) {
  ErrorCode error;
  const tcp::endpoint peer = socket.remote_endpoint(error);
  if (error) return;
  std::optional<ConnectionCounter::Lease> lease = connections_->Open(peer.address().to_string());
  if (!lease) {
    socket.close(error);
    return;
  }
  auto connection =
      std::make_shared<HttpConnection>(std::move(socket), std::move(*lease), context_);
  Remember(connection);
  connection->Start();
}

void GuardedServer::Remember(const std::shared_ptr<HttpConnection>& connection) {
  const std::lock_guard lock(openMutex_);
  // Ended connections are swept out whenever the list has doubled since the last sweep.
  if (open_.size() >= 2 * openAfterSweep_ + 64) {
    std::erase_if(open_, [](const std::weak_ptr<HttpConnection>& c) { return c.expired(); });
    openAfterSweep_ = open_.size();
  }
  open_.push_back(connection);
}

void GuardedServer::CloseAll() {
  std::vector<std::weak_ptr<HttpConnection>> open;
  {
    const std::lock_guard lock(openMutex_);
    open.swap(open_);
  }
  for (const std::weak_ptr<HttpConnection>& weak : open) {
    if (const std::shared_ptr<HttpConnection> connection = weak.lock()) connection->StopSoon();
  }
}

}  // namespace daifugo::gameserver
