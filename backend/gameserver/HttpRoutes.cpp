/*
 * Keeps the routes in the order they were added and answers with the first one whose handler
 * returns a reply, so earlier routes take precedence over later ones that overlap.
 */
#include "HttpRoutes.h"

namespace daifugo::gameserver {

void HttpRoutes::Add(std::string method, std::string prefix, Handler handler) {
  routes_.push_back({std::move(method), std::move(prefix), false, std::move(handler)});
}

void HttpRoutes::AddExact(std::string method, std::string path, Handler handler) {
  routes_.push_back({std::move(method), std::move(path), true, std::move(handler)});
}

HttpReply HttpRoutes::Answer(const HttpRequest& request) const {
  for (const Route& route : routes_) {
    if (route.method != request.method || !request.path.starts_with(route.path)) continue;
    // With the prefix already matched, equal length means equal paths.
    if (route.exact && request.path.size() != route.path.size()) continue;
    // A view into request.path, valid only while the request lives.
    const std::string_view rest = std::string_view(request.path).substr(route.path.size());
    if (std::optional<HttpReply> reply = route.handler(request, rest)) return std::move(*reply);
  }
  HttpReply missing;
  missing.status = 404;
  return missing;
}

}  // namespace daifugo::gameserver
