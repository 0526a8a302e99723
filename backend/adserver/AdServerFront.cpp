/*
 * Connects the HTTP routes to the catalog and the result uploads. Route registers a POST handler
 * for actions and a GET handler for promo images; Bind then fixes the port and Serve runs the
 * server over those routes. An action first passes the name check and the failure test, then the
 * upload if it is one, and finally Answer builds the body. Bind has to come before configuration
 * replies are built, because their image links contain the bound port.
 */
#include "AdServerFront.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "../gameserver/GuardedServer.h"
#include "AdRequest.h"
#include "wire/ProtocolCodec.h"

namespace daifugo::adserver {
namespace {

constexpr const char* kContentType = "application/x-msgpack";
constexpr std::size_t kMaxPromoBytes = 1024 * 1024;

std::string Encode(const engine::net::wire::ProtocolValue& value) {
  return engine::net::wire::ProtocolCodec::Encode(value);
}

// An action name: 1 to 40 lowercase letters and underscores.
bool IsActionName(std::string_view name) {
  return !name.empty() && name.size() <= 40 && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || c == '_';
  });
}

// A promo banner's name: 1 to 64 lowercase letters, digits, '_' and '-'.
bool IsPromoName(std::string_view name) {
  return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

}  // namespace

// The server's callback uses catalog_ through this. server_ is declared after the catalog, the
// upload and the routes, so it is destroyed before them; keep that order. guard_ is a copy taken
// here, so later changes to the host or port settings do not reach it.
AdServerFront::AdServerFront(const AdServerSettings& settings, AdResultStore& store)
    : settings_(settings),
      guard_(settings.HttpGuard()),
      store_(store),
      catalog_(settings),
      upload_(store_),
      server_(std::make_unique<gameserver::GuardedServer>(
          guard_, [this] { return Encode(catalog_.Switches()); })) {
  Route();
}

// Defined here because the header only forward-declares GuardedServer, and unique_ptr needs the
// complete type to delete it.
AdServerFront::~AdServerFront() = default;

std::string AdServerFront::Answer(const std::string& action, const std::string& body) const {
  if (action == "get_adnetwork") {
    const std::optional<AdRequest> request = AdRequest::Decode(body);
    // A body that does not decode counts as an empty ad type and gets the main configuration, not
    // an error.
    const std::string adType = request ? request->Text("ad_type") : "";
    // Uses the port that Bind reported, since the configured one may be 0, meaning any free port.
    return Encode(catalog_.Reply(adType, "http://" + settings_.host + ":" + std::to_string(port_)));
  }
  return Encode(catalog_.Switches());
}

void AdServerFront::Route() {
  using gameserver::HttpReply;
  using gameserver::HttpRequest;
  routes_.Add(
      "POST", "/index.php/",
      [this](const HttpRequest& request, std::string_view rest) -> std::optional<HttpReply> {
        if (!IsActionName(rest)) return std::nullopt;
        HttpReply reply;
        // Tested before the upload, so results sent to the failing path are not stored. The check
        // for an empty path keeps the test switch off by default.
        if (!settings_.failPath.empty() && request.path == settings_.failPath) {
          reply.status = 500;
          return reply;
        }
        reply.contentType = kContentType;
        const std::string kind = AdResultUpload::KindOf(std::string(rest));
        if (!kind.empty()) {
          // A stored upload falls through to Answer, which gives it the switches; only a refusal
          // returns early.
          if (auto refusal = upload_.Store(kind, request.body, request.remoteAddress)) {
            reply.status = refusal->httpStatus;
            reply.body = refusal->body;
            return reply;
          }
        }
        reply.body = Answer(std::string(rest), request.body);
        // Set only on this last path, so refusals and the test failure above are sent without a
        // stall.
        reply.stallSeconds = std::max(0, settings_.stallSeconds);
        return reply;
      });
  routes_.Add("GET", "/promo/",
              [this](const HttpRequest&, std::string_view rest) -> std::optional<HttpReply> {
                if (!rest.ends_with(".png")) return std::nullopt;
                const std::string name(rest.substr(0, rest.size() - 4));
                // Neither '/' nor '.' passes, so the joined path names an entry directly inside
                // promoDir.
                if (!IsPromoName(name)) return std::nullopt;
                HttpReply reply;
                const std::filesystem::path file =
                    std::filesystem::path(settings_.promoDir) / (name + ".png");
                std::error_code error;
                // The overloads taking an error code report a missing file without throwing. If
                // the size cannot be read, file_size returns the largest possible value, which
                // exceeds the limit and also ends in 404.
                if (!IsPlainName(name) || !std::filesystem::is_regular_file(file, error) ||
                    std::filesystem::file_size(file, error) > kMaxPromoBytes) {
                  reply.status = 404;
                  return reply;
                }
                std::ifstream in(file, std::ios::binary);
                std::stringstream bytes;
                bytes << in.rdbuf();
                reply.contentType = "image/png";
                reply.body = bytes.str();
                return reply;
              });
}

int AdServerFront::Bind() {
  port_ = server_->Bind();
  return port_;
}

bool AdServerFront::Serve() {
  return server_->Serve(routes_);
}

void AdServerFront::Stop() {
  server_->Stop();
}

}  // namespace daifugo::adserver
