// daifugo-rules: inspects the rules engine's binary and text forms from the command line.
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DealCommand.h"
#include "ReplayCommand.h"
#include "cli/CommandLine.h"
#include "cli/NumberIn.h"
#include "rules/DataError.h"
#include "rules/DfRule.h"
#include "rules/RandomRecycle.h"
#include "rules/RuleString.h"

namespace {

using daifugo::DfRule;
using daifugo::DfRuleField;

constexpr int kOk = 0;
// RunDeal and RunReplay return a plain 1 for their failures, so a change here has to be matched
// there.
constexpr int kReadError = 1;

constexpr const char* kDescription = "Inspects the rules engine's forms.";
constexpr const char* kFooter = "Exit status: 0 success, 1 unreadable input, 2 bad command line.";

int UsageError(const CLI::App& app, const std::string& message) {
  return cli::CommandLine::Refuse(app, message);
}

// Collects the lines and writes them out whenever more than 65536 characters are waiting, so a
// huge count does not hold the whole output in memory. A count of 0 prints nothing.
int RunRng(int32_t seed, int64_t count) {
  daifugo::RandomRecycle random(seed);
  std::string out;
  for (int64_t i = 0; i < count; ++i) {
    out += std::to_string(random.NextRaw());
    out += '\n';
    if (out.size() > 1 << 16) {
      std::cout << out;
      out.clear();
    }
  }
  std::cout << out;
  return kOk;
}

// Applies one FIELD=VALUE; an empty result means success, otherwise the complaint.
std::string ApplyAssignment(DfRule& rule, std::string_view assignment) {
  // Splits at the first equals sign, so any later one belongs to the value. For "playerNum=4" eq
  // is 9, the name is "playerNum" and the text is "4".
  const size_t eq = assignment.find('=');
  if (eq == std::string_view::npos)
    return "expected FIELD=VALUE, got '" + std::string(assignment) + "'";
  const std::string_view name = assignment.substr(0, eq);
  const std::string_view text = assignment.substr(eq + 1);
  const DfRuleField* field = DfRule::FindField(name);
  if (field == nullptr) return "unknown field '" + std::string(name) + "'";
  // The value is parsed before the rule is touched, so a complaint leaves the rule as it was.
  const auto value = field->ParseValue(text);
  if (!value) return "bad value '" + std::string(text) + "' for " + std::string(name);
  field->set(rule, *value);
  return {};
}

// Starts from the default rule and applies the assignments in order, so the last one wins when a
// field is named twice. The first complaint ends the command before anything is printed.
int RunRule(const CLI::App& app, const std::vector<std::string>& assignments, bool v5) {
  DfRule rule;
  daifugo::RuleFormOptions options;
  options.bwChooseShuffle = v5;
  for (const std::string& assignment : assignments) {
    const std::string complaint = ApplyAssignment(rule, assignment);
    if (!complaint.empty()) return UsageError(app, complaint);
  }
  std::cout << daifugo::RuleString::Create(rule, options) << "\n";
  return kOk;
}

// The whole string is parsed before the first line is written, so a DataError from Parse leaves
// standard output empty.
int RunDecode(const std::string& ruleString) {
  try {
    const DfRule rule = daifugo::RuleString::Parse(ruleString);
    for (const DfRuleField& f : DfRule::Fields()) {
      std::cout << f.name << "=" << f.FormatValue(f.get(rule)) << "\n";
    }
    return kOk;
  } catch (const daifugo::DataError& e) {
    std::cerr << "daifugo-rules: cannot read rule string: " << e.what() << "\n";
    return kReadError;
  }
}

// Without a default case, compilers can warn when a new kind is not handled; the question mark
// covers a value outside the enumeration.
std::string_view KindName(DfRuleField::Kind kind) {
  switch (kind) {
    case DfRuleField::Kind::Bool:
      return "flag";
    case DfRuleField::Kind::Int:
      return "integer";
    case DfRuleField::Kind::Enum:
      return "enumeration";
  }
  return "?";
}

// The defaults come from a freshly made DfRule, the same starting point RunRule uses. Only
// integers get a range and only enumerations a member list, so a flag's line ends after its
// default.
int RunFields() {
  const DfRule defaults;
  for (const DfRuleField& f : DfRule::Fields()) {
    std::cout << f.name << " " << KindName(f.kind) << " default=" << f.FormatValue(f.get(defaults));
    if (f.kind == DfRuleField::Kind::Int)
      std::cout << " range=" << f.minValue << ".." << f.maxValue;
    if (f.kind == DfRuleField::Kind::Enum) {
      std::cout << " members=";
      for (size_t i = 0; i < f.members.size(); ++i)
        std::cout << (i ? "," : "") << f.members[i].name;
    }
    std::cout << "\n";
  }
  return kOk;
}

// The commands' arguments, read by the command line.
struct Arguments {
  // Shared by rng and deal, as text below is by decode, deal and replay. Run decides which fields
  // count by the command's name.
  int32_t seed = 0;
  int64_t count = 0;
  std::vector<std::string> assignments;
  bool v5 = false;
  std::string text;
};

// Accepts the full signed range, -2147483648 to 2147483647. The option is tied to the caller's
// variable by reference, so that variable must still exist when the command line is parsed.
CLI::Option* AddRoundSeed(CLI::App& command, int32_t& seed) {
  return command.add_option("SEED", seed, "the round seed")
      ->required()
      ->transform(cli::NumberIn<int32_t>(INT32_MIN, INT32_MAX));
}

void AddCommands(CLI::App& app, Arguments& a) {
  CLI::App* rng = app.add_subcommand(
      "rng",
      "Prints the first N raw draws (0..2147483646) of the seeded random source made "
      "with SEED, one a line.");
  AddRoundSeed(*rng, a.seed);
  rng->add_option("N", a.count, "how many draws")
      ->required()
      ->transform(cli::NumberIn<int64_t>(0, INT64_MAX));
  CLI::App* rule = app.add_subcommand(
      "rule",
      "Prints the rule string of the default rule with the given options changed. FIELD is an "
      "option name of the rule record (e.g. playerNum, kakumei, _999); VALUE is true/false for "
      "a flag, a decimal number for an integer and a member name for an enumeration (e.g. "
      "jkNum=_2 sekiGae=Random).");
  rule->add_flag("--v5", a.v5,
                 "write the version 5 form, as while the server's choose_shuffle switch is on");
  // Not required: rule without any assignment prints the string of the default rule.
  rule->add_option("FIELDS", a.assignments, "FIELD=VALUE: the options changed");
  CLI::App* decode = app.add_subcommand(
      "decode",
      "Prints every option of a rule string as FIELD=VALUE lines, in the record's order. A "
      "string that cannot be read prints the reading error and exits 1.");
  decode->add_option("RULESTRING", a.text, "the rule string")->required();
  CLI::App* deal = app.add_subcommand(
      "deal",
      "Prints the seat ids after the engine's init and each seat's round-1 hand (cards by "
      "name, sorted by id), one seat a line as ID: CARDS.");
  deal->add_option("RULESTRING", a.text, "the rule string")->required();
  AddRoundSeed(*deal, a.seed);
  CLI::App* replay = app.add_subcommand(
      "replay",
      "Rebuilds a round from its replay log alone (the Base64 of the engine's replay bytes) "
      "and prints the rule string, the seed and the round number, then each seat as 'seat ID "
      "rank RANK cards N', in seat id order. A log the engine cannot rebuild prints the resume "
      "error and exits 1.");
  replay->add_option("REPLAYBASE64", a.text, "the replay log")->required();
  app.add_subcommand("fields", "Lists every option with its kind and allowed values.");
}

// Needs at least one parsed command, since front() on an empty list is undefined; main checks this
// first. The names must match those in AddCommands. Anything not compared here falls through to
// RunFields, so a new command needs its own branch.
int Run(const CLI::App& app, const Arguments& a) {
  const std::string command = app.get_subcommands().front()->get_name();
  if (command == "rng") return RunRng(a.seed, a.count);
  if (command == "rule") return RunRule(app, a.assignments, a.v5);
  if (command == "decode") return RunDecode(a.text);
  if (command == "deal") return RunDeal(a.text, a.seed);
  if (command == "replay") return RunReplay(a.text);
  return RunFields();
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app(kDescription, "daifugo-rules");
  cli::CommandLine::Prepare(app);
  app.footer(kFooter);
  Arguments arguments;
  // Has to come before Parse, which can only recognise commands already added. Parse then fills
  // arguments through the references bound here.
  AddCommands(app, arguments);
  if (const std::optional<int> exit = cli::CommandLine::Parse(app, argc, argv)) return *exit;
  if (app.get_subcommands().empty()) {
    return UsageError(app, "a command is needed: rng, rule, decode, deal, replay or fields");
  }
  return Run(app, arguments);
}
