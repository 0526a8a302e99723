// daifugo-rules: inspects the rules engine's binary and text forms from the command line.
#include <cstring>
#include <iostream>
#include <string_view>

namespace {

void PrintHelp(std::ostream& out) {
  out << "usage: daifugo-rules COMMAND [ARGS]\n"
         "Inspects the rules engine's forms.\n"
         "  --help    show this text\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || std::string_view(argv[1]) == "--help") {
    PrintHelp(std::cout);
    return argc < 2 ? 1 : 0;
  }
  std::cerr << "daifugo-rules: unknown command '" << argv[1] << "'\n";
  PrintHelp(std::cerr);
  return 2;
}
