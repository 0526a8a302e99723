#pragma once
// One request as the backends' HTTP front hands it to a route, and the reply the route makes.

#include <string>

namespace daifugo::gameserver {

struct HttpRequest {
  std::string method;  // "GET", "POST", ...
  std::string path;    // the target without its query
  std::string body;
  std::string remoteAddress;  // numeric, "127.0.0.1"
};

struct HttpReply {
  int status = 200;
  std::string contentType;
  std::string body;
  // A test switch: the body stops half-way for this long before the rest is sent.
  int stallSeconds = 0;
};

}  // namespace daifugo::gameserver
