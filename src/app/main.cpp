// daifugo: the game client.
#include <iostream>
#include <string_view>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--help") {
      std::cout << "usage: daifugo [--help]\nThe Daifugo card game client.\n";
      return 0;
    }
  }
  std::cout << "daifugo: the game client is being built; see README.md\n";
  return 0;
}
