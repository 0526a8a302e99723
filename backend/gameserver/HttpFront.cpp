#include "HttpFront.h"

#include <httplib.h>

#include <thread>

#include "BundleFiles.h"

namespace daifugo::gameserver {
namespace {

constexpr const char* kContentType = "application/x-msgpack";

}  // namespace

HttpFront::HttpFront(ActionHandler& handler, const ServerSettings& settings)
    : handler_(handler), settings_(settings), server_(std::make_unique<httplib::Server>()) {
  const int threads = settings.threads;
  server_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  server_->set_payload_max_length(settings.maxBodyBytes);
  server_->set_keep_alive_max_count(10000);
  server_->set_tcp_nodelay(true);  // headers and body leave at once, no delayed-ACK stall
  server_->set_read_timeout(30, 0);
  // Idle keep-alive connections are closed soon, so that a stop does not wait for them.
  server_->set_keep_alive_timeout(1);
  Route();
}

HttpFront::~HttpFront() = default;

void HttpFront::Route() {
  BundleFiles::Route(*server_, settings_.bundleDir);
  server_->Post(R"(/index\.php/([a-z_]{1,40}))", [this](const httplib::Request& request,
                                                        httplib::Response& response) {
    const std::string action = request.matches[1];
    std::string answer = handler_.Handle(action, request.body);
    if (!settings_.brokenAnswer.empty()) {
      // Test switch: an answer the client cannot read.
      response.set_content(settings_.brokenAnswer == "empty" ? "" : "<html>garbage</html>",
                           kContentType);
      return;
    }
    const bool stall = settings_.stallSeconds > 0 &&
                       (settings_.stallAction.empty() || settings_.stallAction == action);
    if (!stall) {
      response.set_content(answer, kContentType);
      return;
    }
    // Test switch: send half of the answer, then nothing for a while, to exercise the
    // client's no-progress watchdog.
    auto body = std::make_shared<std::string>(std::move(answer));
    const int stallSeconds = settings_.stallSeconds;
    response.set_chunked_content_provider(
        kContentType, [this, body, stallSeconds](std::size_t offset, httplib::DataSink& sink) {
          const std::size_t half = body->size() / 2;
          if (offset == 0) return sink.write(body->data(), half);
          const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(stallSeconds);
          while (!stopping_ && sink.is_writable() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
          }
          if (stopping_ || !sink.is_writable()) return false;
          sink.write(body->data() + half, body->size() - half);
          sink.done();
          return true;
        });
  });
  server_->set_error_handler([this](const httplib::Request&, httplib::Response& response) {
    if (response.status == 413) {
      // Too large: the protocol's error block, so the client shows it like any refusal.
      response.status = 200;
      response.set_content(handler_.Refuse(), kContentType);
    }
  });
}

int HttpFront::Bind() {
  if (settings_.port == 0) return server_->bind_to_any_port(settings_.host);
  return server_->bind_to_port(settings_.host, settings_.port) ? settings_.port : -1;
}

bool HttpFront::Serve() {
  return server_->listen_after_bind();
}

void HttpFront::Stop() {
  stopping_ = true;
  server_->stop();
}

}  // namespace daifugo::gameserver
