#include "HttpFront.h"

#include <httplib.h>

#include <thread>

#include "BundleFiles.h"
#include "ConnectionThreads.h"
#include "GuardedServer.h"
#include "StalledAnswer.h"

namespace daifugo::gameserver {
namespace {

constexpr const char* kContentType = "application/x-msgpack";

}  // namespace

HttpFront::HttpFront(const ServerSettings& settings)
    : settings_(settings),
      workers_(settings.threads),
      requests_(settings.requestsPerSecond, settings.requestBurst),
      server_(std::make_unique<GuardedServer>(settings.HttpGuard(),
                                              [this] { return handler_->Refuse(); })) {
  const auto connections = static_cast<std::size_t>(settings.maxConnections);
  server_->new_task_queue = [connections] { return new ConnectionThreads(connections); };
}

HttpFront::~HttpFront() = default;

void HttpFront::Route() {
  BundleFiles::Route(*server_, settings_.bundleDir);
  server_->Post(R"(/index\.php/([a-z_]{1,40}))", [this](const httplib::Request& request,
                                                        httplib::Response& response) {
    const std::string action = request.matches[1];
    if (!requests_.Take(request.remote_addr)) {
      response.set_content(handler_->Refuse(), kContentType);
      return;
    }
    std::string answer;
    {
      const WorkerSlots::Held worker(workers_);
      answer = handler_->Handle(action, request.body, request.remote_addr);
    }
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
    SetStalledContent(response, std::move(answer), kContentType, settings_.stallSeconds, stopping_);
  });
  // A device's poll for its push messages, outside the game protocol: the body is the token.
  server_->Post("/push/poll", [this](const httplib::Request& request, httplib::Response& response) {
    if (!requests_.Take(request.remote_addr)) {
      response.status = 429;
      return;
    }
    response.set_content(handler_->PollPush(request.body), kContentType);
  });
  server_->set_error_handler([this](const httplib::Request&, httplib::Response& response) {
    if (response.status == 413) {
      // Too large: the protocol's error block, so the client shows it like any refusal.
      response.status = 200;
      response.set_content(handler_->Refuse(), kContentType);
    }
  });
}

int HttpFront::Bind() {
  return server_->Bind();
}

bool HttpFront::Serve(ActionHandler& handler) {
  handler_ = &handler;
  Route();
  return server_->listen_after_bind();
}

void HttpFront::Stop() {
  stopping_ = true;
  server_->stop();
}

}  // namespace daifugo::gameserver
