// daifugo-relay
#include <iostream>
#include <string_view>

int main(int argc, char** argv) {
  if (argc >= 2 && std::string_view(argv[1]) == "--help") {
    std::cout << "usage: daifugo-relay [--help]\n";
    return 0;
  }
  std::cerr << "daifugo-relay: see --help\n";
  return 2;
}
