/*
 * Serves asset bundle files from one directory over HTTP. Route registers a GET handler that
 * splits the rest of the path into a folder and a file, has IsPlainName check both, and then reads
 * the whole file into the reply. A path of the wrong shape yields no reply object, while a refused
 * name or a file that cannot be opened yields a 404.
 */
#include "BundleFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace daifugo::gameserver {

// Since a slash, a backslash and a leading dot are refused, a name cannot step out of its
// directory: ".." fails on its first character. One dot is allowed for an extension, so
// "cards.bin" passes and "cards.tar.gz" does not.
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

void BundleFiles::Route(HttpRoutes& routes, const std::string& bundleDir) {
  routes.Add("GET", "/AssetBundles/",
             [bundleDir](const HttpRequest&, std::string_view rest) -> std::optional<HttpReply> {
               // Exactly two parts are expected: "a/b" splits into folder "a" and file "b", while
               // "a" alone or "a/b/c" gives std::nullopt.
               const std::size_t slash = rest.find('/');
               if (slash == std::string_view::npos) return std::nullopt;
               const std::string_view folder = rest.substr(0, slash);
               const std::string_view file = rest.substr(slash + 1);
               if (folder.empty() || folder.size() > 96 || file.empty() || file.size() > 96 ||
                   file.find('/') != std::string_view::npos) {
                 return std::nullopt;
               }
               HttpReply reply;
               reply.status = 404;
               // The names are checked before the path is built from them. An empty bundleDir
               // turns serving off, with a 404 for each well-shaped path.
               if (bundleDir.empty() || !IsPlainName(folder) || !IsPlainName(file)) return reply;
               const std::filesystem::path path = std::filesystem::path(bundleDir) / folder / file;
               std::ifstream in(path, std::ios::binary);
               if (!in) return reply;
               std::ostringstream bytes;
               bytes << in.rdbuf();
               // The reply starts out as a 404 and becomes a 200 only after the file has been
               // opened and read.
               reply.status = 200;
               reply.contentType = "application/octet-stream";
               reply.body = bytes.str();
               return reply;
             });
}

}  // namespace daifugo::gameserver
