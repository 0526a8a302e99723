#pragma once
// One promoted app of the in-house banner: its banner image (an asset bundle's address), the
// link a tap opens, the app's URL scheme (to tell whether it is installed) and its weight.

#include <string>

namespace kestrel::ad {

struct KestrelAdInfo {
  std::string bannerUrl;
  std::string clickUrl;
  std::string urlScheme;
  int priority = 0;

  bool operator==(const KestrelAdInfo&) const = default;
};

}  // namespace kestrel::ad
