// Where the computer player reports a failure of its own decision. The rules library cannot
// reach the bug reporter or the table, so whoever owns the computer players injects these
// callbacks; an unset callback is skipped. A decision never throws to its caller: it reports
// here and answers its fallback.
#pragma once

#include <functional>
#include <string>

namespace daifugo {

struct DfAIReporter {
  // An entry of log type "Log" (the turn decision's report text).
  std::function<void(const std::string& text)> addLog;
  // An entry of log type "Exception": the failure's message and its stack text (the card
  // choice reports the failure itself).
  std::function<void(const std::string& message, const std::string& stackTrace)> addException;
  // The table's resume string while the networking hub's match object holds an engine;
  // empty otherwise, and then the report carries no resume line.
  std::function<std::string()> resumeString;
};

}  // namespace daifugo
