// Rebuilding a round from the replay log of another engine.
#include <exception>
#include <string>

#include "rules/Base64.h"
#include "rules/BinaryWriter.h"
#include "rules/DfGame.h"
#include "rules/DfGameReplayListener.h"
#include "rules/DfGameResumeError.h"

namespace daifugo {
namespace {

// A replay that has not used up its bytes after this many steps is stuck: a whole round
// takes a few hundred.
constexpr int kMaxReplaySteps = 10001;

// The bug-report form of the replayed bytes: their count as an int32, then the bytes.
std::string ResumeDataText(std::span<const uint8_t> resumeData) {
  BinaryWriter w;
  w.WriteInt32(static_cast<int32_t>(resumeData.size()));
  w.WriteBytes(resumeData);
  return "resumeDataStr=" + Base64::Encode(w.bytes());
}

}  // namespace

void DfGame::initOnResume(DfEventListener* eventListener, std::span<const uint8_t> resumeData,
                          bool& isResume) {
  isResume = false;
  try {
    ReplayLog(eventListener, resumeData, isResume);
  } catch (...) {
    // The replay listener lives only inside ReplayLog; the engine is left without one.
    listener = nullptr;
    isResume = false;
    resumeManager.DisposeR();
    throw DfGameResumeError(ResumeDataText(resumeData), std::current_exception());
  }
}

void DfGame::ReplayLog(DfEventListener* eventListener, std::span<const uint8_t> resumeData,
                       bool& isResume) {
  resumeManager.setResumeData(resumeData);
  DfRule readRule;
  int32_t seed = 0;
  resumeManager.ReadInit(readRule, seed, roundCount, actionId, cardsRemoveHistory);
  if (roundCount != 0) resumeManager.ReadPlayers(players, playersRank);
  isResume = !resumeManager.isEnd();

  // The header is written again from the rule form exactly as read (not from readRule): the
  // rebuilt log keeps the writer's form version, so it rebuilds the same round in its turn.
  const std::vector<uint8_t> ruleForm(resumeManager.ReadRuleForm().begin(),
                                      resumeManager.ReadRuleForm().end());
  resumeManager.WriteInit(ruleForm, seed, roundCount, actionId, cardsRemoveHistory);
  StartFromHeader(seed);

  DfGameReplayListener replay(resumeManager);
  listener = &replay;
  int loopCnt = 0;
  while (!resumeManager.isEnd()) {
    process();
    ++loopCnt;
    if (!resumeManager.isEnd() && loopCnt > kMaxReplaySteps) {
      throw std::runtime_error("skip loopCnt=" + std::to_string(loopCnt));
    }
  }
  resumeManager.CheckNoChoiceLeft();
  listener = eventListener;
  resumeManager.DisposeR();
}

}  // namespace daifugo
