/*
 * CLI11 reports both a help request and bad input by throwing, so Parse turns the exceptions into
 * exit codes and shares Refuse with callers that find a problem later.
 */
#include "cli/CommandLine.h"

#include <iostream>

namespace cli {

// Call before adding options: each copies these defaults when it is created.
void CommandLine::Prepare(CLI::App& app) {
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

std::optional<int> CommandLine::Parse(CLI::App& app, int argc, const char* const* argv) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    return Refuse(app, e.what());
  }
  return std::nullopt;
}

int CommandLine::Refuse(const CLI::App& app, const std::string& message) {
  std::cerr << app.get_name() << ": " << message << "\n(see --help)\n";
  return kUsageError;
}

}  // namespace cli
