/*
 * Holds one shared set of server-defined values and replaces it as a whole. Read fills a fresh
 * object and copies it over this one only after Fill has returned without throwing.
 */
#include "server/TemporaryData.h"

#include "wire/GameServerDefine.h"

namespace daifugo {

namespace define = engine::net::wire::GameServerDefine;

TemporaryData& TemporaryData::Instance() {
  static TemporaryData data;
  return data;
}

void TemporaryData::Read(const MessagePackData& block) {
  // Read whole before anything is replaced, so a bad block leaves the old values.
  TemporaryData read;
  read.Fill(block);
  *this = read;
}

void TemporaryData::Fill(const MessagePackData& block) {
  version = block.GetString(define::kVersion);
  relayVersion = block.GetString(define::kRelayVersion);
  relayTimeout = block.GetString(define::kRelayTimeout);
  relayProtocol = block.GetInt(define::kRelayProtocol);
  apple_judge_version = block.GetString(define::kAppleJudgeVersion);
  review_version_android = block.GetString(define::kReviewVersionAndroid);
  review_version_ios = block.GetString(define::kReviewVersionIos);
  // These three may be missing. They then become 0 and do not keep the value of an earlier block.
  relayProtocolThresholdIos = block.GetIntIf(define::kRelayProtocolThreshold, 0);
  ad_movie_check_fraud = block.GetIntIf(define::kAdMovieCheckFraud, 0);
  sourceVer = block.GetIntIf(define::kSourceVersion, 0);
}

}  // namespace daifugo
