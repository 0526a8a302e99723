// daifugo-rules: inspects the rules engine's binary and text forms from the command line.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "DealCommand.h"
#include "ReplayCommand.h"
#include "rules/DataError.h"
#include "rules/DfRule.h"
#include "rules/RandomRecycle.h"
#include "rules/RuleString.h"

namespace {

using daifugo::DfRule;
using daifugo::DfRuleField;

constexpr int kOk = 0;
constexpr int kReadError = 1;
constexpr int kUsageError = 2;

void PrintHelp(std::ostream& out) {
  out << "usage: daifugo-rules COMMAND [ARGS]\n"
         "Inspects the rules engine's forms.\n"
         "\n"
         "  rng SEED N\n"
         "      Prints the first N raw draws (0..2147483646) of the seeded random source made\n"
         "      with SEED (a 32-bit integer), one a line.\n"
         "  rule [--v5] [FIELD=VALUE ...]\n"
         "      Prints the rule string of the default rule with the given options changed.\n"
         "      FIELD is an option name of the rule record (e.g. playerNum, kakumei, _999);\n"
         "      VALUE is true/false for a flag, a decimal number for an integer and a member\n"
         "      name for an enumeration (e.g. jkNum=_2 sekiGae=Random). --v5 writes the\n"
         "      version 5 form, as while the server's choose_shuffle switch is on.\n"
         "  decode RULESTRING\n"
         "      Prints every option of a rule string as FIELD=VALUE lines, in the record's\n"
         "      order. A string that cannot be read prints the reading error and exits 1.\n"
         "  deal RULESTRING SEED\n"
         "      Prints the seat ids after the engine's init and each seat's round-1 hand\n"
         "      (cards by name, sorted by id), one seat a line as ID: CARDS.\n"
         "  replay REPLAYBASE64\n"
         "      Rebuilds a round from its replay log alone (the Base64 of the engine's replay\n"
         "      bytes) and prints the rule string, the seed and the round number, then each\n"
         "      seat as 'seat ID rank RANK cards N', in seat id order. A log the engine cannot\n"
         "      rebuild prints the resume error and exits 1.\n"
         "  fields\n"
         "      Lists every option with its kind and allowed values.\n"
         "  --help\n"
         "      Shows this text.\n"
         "\n"
         "Exit status: 0 success, 1 unreadable input, 2 bad command line.\n";
}

int UsageError(const std::string& message) {
  std::cerr << "daifugo-rules: " << message << "\n";
  return kUsageError;
}

bool ParseInt(std::string_view text, int64_t& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

int RunRng(const std::vector<std::string_view>& args) {
  int64_t seed = 0;
  int64_t count = 0;
  if (args.size() != 2 || !ParseInt(args[0], seed) || !ParseInt(args[1], count) ||
      seed < INT32_MIN || seed > INT32_MAX || count < 0) {
    return UsageError("rng needs SEED (32-bit integer) and N (0 or more)");
  }
  daifugo::RandomRecycle random(static_cast<int32_t>(seed));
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
  const size_t eq = assignment.find('=');
  if (eq == std::string_view::npos)
    return "expected FIELD=VALUE, got '" + std::string(assignment) + "'";
  const std::string_view name = assignment.substr(0, eq);
  const std::string_view text = assignment.substr(eq + 1);
  const DfRuleField* field = DfRule::FindField(name);
  if (field == nullptr) return "unknown field '" + std::string(name) + "'";
  const auto value = field->ParseValue(text);
  if (!value) return "bad value '" + std::string(text) + "' for " + std::string(name);
  field->set(rule, *value);
  return {};
}

int RunRule(const std::vector<std::string_view>& args) {
  DfRule rule;
  daifugo::RuleFormOptions options;
  for (std::string_view arg : args) {
    if (arg == "--v5") {
      options.bwChooseShuffle = true;
      continue;
    }
    const std::string complaint = ApplyAssignment(rule, arg);
    if (!complaint.empty()) return UsageError(complaint);
  }
  std::cout << daifugo::RuleString::Create(rule, options) << "\n";
  return kOk;
}

int RunDecode(const std::vector<std::string_view>& args) {
  if (args.size() != 1) return UsageError("decode needs one RULESTRING");
  try {
    const DfRule rule = daifugo::RuleString::Parse(args[0]);
    for (const DfRuleField& f : DfRule::Fields()) {
      std::cout << f.name << "=" << f.FormatValue(f.get(rule)) << "\n";
    }
    return kOk;
  } catch (const daifugo::DataError& e) {
    std::cerr << "daifugo-rules: cannot read rule string: " << e.what() << "\n";
    return kReadError;
  }
}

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

}  // namespace

int main(int argc, char** argv) {
  const bool wantsHelp =
      std::find(argv + 1, argv + argc, std::string_view("--help")) != argv + argc;
  if (argc < 2 || wantsHelp) {
    PrintHelp(argc < 2 ? std::cerr : std::cout);
    return argc < 2 ? kUsageError : kOk;
  }
  const std::string_view command = argv[1];
  const std::vector<std::string_view> args(argv + 2, argv + argc);
  if (command == "rng") return RunRng(args);
  if (command == "rule") return RunRule(args);
  if (command == "decode") return RunDecode(args);
  if (command == "deal") return RunDeal(args);
  if (command == "replay") return RunReplay(args);
  if (command == "fields" && args.empty()) return RunFields();
  std::cerr << "daifugo-rules: unknown command '" << command << "'\n";
  PrintHelp(std::cerr);
  return kUsageError;
}
