// daifugo-sim: plays games of computer players without a screen.
#include <iostream>
#include <string_view>

int main(int argc, char** argv) {
  if (argc >= 2 && std::string_view(argv[1]) == "--help") {
    std::cout << "usage: daifugo-sim [--help]\nPlays games of computer players.\n";
    return 0;
  }
  std::cerr << "daifugo-sim: see --help\n";
  return 2;
}
