#pragma once
// Server-defined values from the status answer's "define" block.

#include <cstdint>
#include <optional>
#include <string>

#include "server/MessagePackData.h"

namespace daifugo {

class TemporaryData {
 public:
  static TemporaryData& Instance();

  // Reads a "define" block; a missing required key raises MessagePackError.
  void Read(const MessagePackData& define);

  std::optional<std::string> version;
  std::optional<std::string> relayVersion;
  std::optional<std::string> relayTimeout;
  std::int32_t relayProtocol = 0;
  std::optional<std::string> apple_judge_version;
  std::optional<std::string> review_version_android;
  std::optional<std::string> review_version_ios;
  std::int32_t relayProtocolThresholdIos = 0;
  std::int32_t ad_movie_check_fraud = 0;
  std::int32_t sourceVer = 0;

 private:
  void Fill(const MessagePackData& define);
};

}  // namespace daifugo
