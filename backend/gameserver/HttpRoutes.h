#pragma once
// The paths a backend answers: each route is a method and a path, or a path's beginning whose
// rest the route checks itself; a request no route takes is answered 404.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "HttpExchange.h"

namespace daifugo::gameserver {

class HttpRoutes {
 public:
  // The reply to a request whose path starts with the route's prefix, `rest` being what
  // follows it; nothing when the rest is not the route's.
  using Handler =
      std::function<std::optional<HttpReply>(const HttpRequest& request, std::string_view rest)>;

  // A route for the paths beginning with `prefix`.
  void Add(std::string method, std::string prefix, Handler handler);
  // A route for exactly `path`.
  void AddExact(std::string method, std::string path, Handler handler);

  HttpReply Answer(const HttpRequest& request) const;

 private:
  struct Route {
    std::string method;
    std::string path;
    bool exact = false;
    Handler handler;
  };
  std::vector<Route> routes_;
};

}  // namespace daifugo::gameserver
