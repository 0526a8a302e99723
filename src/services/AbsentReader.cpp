/*
 * Both functions wrap the given name in a fixed sentence and write it to the engine log; they
 * differ only in that sentence.
 */
#include "services/AbsentReader.h"

#include <string>

#include "engine/Log.h"

namespace daifugo::services {

void AbsentReader::Report(std::string_view what) {
  engine::Log("game-server answer: no reader for " + std::string(what) + " yet");
}

void AbsentReader::ReportHook(std::string_view what) {
  engine::Log("game-server client: no " + std::string(what) + " yet");
}

}  // namespace daifugo::services
