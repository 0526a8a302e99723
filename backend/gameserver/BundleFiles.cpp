#include "BundleFiles.h"

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace daifugo::gameserver {

bool BundleFiles::IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > 96 || name.front() == '.') return false;
  int dots = 0;
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '-';
    if (c == '.') {
      ++dots;
    } else if (!plain) {
      return false;
    }
  }
  return dots <= 1;
}

void BundleFiles::Route(httplib::Server& server, const std::string& bundleDir) {
  server.Get(R"(/AssetBundles/([^/]{1,96})/([^/]{1,96}))",
             [bundleDir](const httplib::Request& request, httplib::Response& response) {
               const std::string folder = request.matches[1];
               const std::string file = request.matches[2];
               if (bundleDir.empty() || !IsPlainName(folder) || !IsPlainName(file)) {
                 response.status = 404;
                 return;
               }
               const std::filesystem::path path = std::filesystem::path(bundleDir) / folder / file;
               std::ifstream in(path, std::ios::binary);
               if (!in) {
                 response.status = 404;
                 return;
               }
               std::ostringstream bytes;
               bytes << in.rdbuf();
               response.set_content(bytes.str(), "application/octet-stream");
             });
}

}  // namespace daifugo::gameserver
