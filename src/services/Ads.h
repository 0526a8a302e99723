#pragma once
// What lower subsystems call of the ad layer (banners, cross-promotion, rewarded videos, screen insets). Every method has one comment line; a method
// whose caller tolerates absence has a body with the safe answer, so the base class itself is
// the implementation in force until the app installs the real one.

namespace daifugo::services {

class Ads {
 public:
  virtual ~Ads() = default;
};

}  // namespace daifugo::services
