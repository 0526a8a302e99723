#include "AdServerFront.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "../gameserver/ConnectionThreads.h"
#include "../gameserver/GuardedServer.h"
#include "../gameserver/StalledAnswer.h"
#include "AdRequest.h"
#include "wire/ProtocolCodec.h"

namespace daifugo::adserver {
namespace {

constexpr const char* kContentType = "application/x-msgpack";
constexpr std::size_t kMaxPromoBytes = 1024 * 1024;

std::string Encode(const engine::net::wire::ProtocolValue& value) {
  return engine::net::wire::ProtocolCodec::Encode(value);
}

}  // namespace

AdServerFront::AdServerFront(const AdServerSettings& settings, AdResultStore& store)
    : settings_(settings),
      guard_(settings.HttpGuard()),
      store_(store),
      catalog_(settings),
      upload_(store_),
      server_(std::make_unique<gameserver::GuardedServer>(
          guard_, [this] { return Encode(catalog_.Switches()); })) {
  const auto connections = static_cast<std::size_t>(guard_.maxConnections);
  server_->new_task_queue = [connections] {
    return new gameserver::ConnectionThreads(connections);
  };
  Route();
}

AdServerFront::~AdServerFront() = default;

std::string AdServerFront::Answer(const std::string& action, const std::string& body) const {
  if (action == "get_adnetwork") {
    const std::optional<AdRequest> request = AdRequest::Decode(body);
    const std::string adType = request ? request->Text("ad_type") : "";
    return Encode(catalog_.Reply(adType, "http://" + settings_.host + ":" + std::to_string(port_)));
  }
  return Encode(catalog_.Switches());
}

void AdServerFront::Route() {
  server_->Post(R"(/index\.php/([a-z_]{1,40}))",
                [this](const httplib::Request& request, httplib::Response& response) {
                  if (!settings_.failPath.empty() && request.path == settings_.failPath) {
                    response.status = 500;
                    return;
                  }
                  const std::string kind = AdResultUpload::KindOf(request.matches[1]);
                  if (!kind.empty()) {
                    if (auto refusal = upload_.Store(kind, request.body, request.remote_addr)) {
                      response.status = refusal->httpStatus;
                      response.set_content(refusal->body, kContentType);
                      return;
                    }
                  }
                  std::string answer = Answer(request.matches[1], request.body);
                  if (settings_.stallSeconds <= 0) {
                    response.set_content(answer, kContentType);
                    return;
                  }
                  gameserver::SetStalledContent(response, std::move(answer), kContentType,
                                                settings_.stallSeconds, stopping_);
                });
  server_->Get(R"(/promo/([a-z0-9_\-]{1,64})\.png)", [this](const httplib::Request& request,
                                                            httplib::Response& response) {
    const std::string name = request.matches[1];
    const std::filesystem::path file = std::filesystem::path(settings_.promoDir) / (name + ".png");
    std::error_code error;
    if (!IsPlainName(name) || !std::filesystem::is_regular_file(file, error) ||
        std::filesystem::file_size(file, error) > kMaxPromoBytes) {
      response.status = 404;
      return;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    response.set_content(bytes.str(), "image/png");
  });
}

int AdServerFront::Bind() {
  port_ = server_->Bind();
  return port_;
}

bool AdServerFront::Serve() {
  return server_->listen_after_bind();
}

void AdServerFront::Stop() {
  stopping_ = true;
  server_->stop();
}

}  // namespace daifugo::adserver
