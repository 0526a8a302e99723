#pragma once
// Keys of the status answer's "define" block, shared by the game server that writes them and
// the client that reads them into its server-defined values.

#include <string_view>

namespace engine::net::wire::GameServerDefine {

// Required.
inline constexpr std::string_view kVersion = "version";
inline constexpr std::string_view kRelayVersion = "relay_version";
inline constexpr std::string_view kRelayTimeout = "relay_timeout";
inline constexpr std::string_view kRelayProtocol = "relay_protocol";
inline constexpr std::string_view kAppleJudgeVersion = "apple_judge_version";
inline constexpr std::string_view kReviewVersionAndroid = "review_version_android";
inline constexpr std::string_view kReviewVersionIos = "review_version_ios";
// Optional.
inline constexpr std::string_view kRelayProtocolThreshold = "relay_protocol_threshold_ios";
inline constexpr std::string_view kAdMovieCheckFraud = "ad_movie_check_fraud";
inline constexpr std::string_view kSourceVersion = "sourceVersion";

}  // namespace engine::net::wire::GameServerDefine
