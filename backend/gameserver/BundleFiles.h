#pragma once
// Serves the asset bundles: "GET /AssetBundles/<folder>/<file>" from the bundle folder. Names
// are checked by a strict pattern before they touch the file system, so no request reaches a
// file outside the folder; the "?ver=" query is the client's cache key and is ignored here.

#include <string>
#include <string_view>

#include "HttpRoutes.h"

namespace daifugo::gameserver {

class BundleFiles {
 public:
  static void Route(HttpRoutes& routes, const std::string& bundleDir);
  // A folder or file name of letters, digits, '_', '-' and at most one '.', not leading.
  static bool IsPlainName(std::string_view name);
};

}  // namespace daifugo::gameserver
