// The list of every screen a person looks at (tests/golden/screens.txt): each picture's name
// and the step that reaches it, a robot scenario's step or the test that draws it.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace daifugo::testing {

struct ListedScreen {
  std::string name;    // the picture, "title.png"
  std::string kind;    // "robot", "test", or "look" (drawn by a test, not compared)
  std::string source;  // the scenario, or the test as Suite.Case
  std::string step;    // the scenario's step (robot only)
};

inline std::string ScreenListPath() {
  return std::string(DAIFUGO_SOURCE_DIR) + "/tests/golden/screens.txt";
}

// The committed pictures of the listed screens.
inline std::string GoldenScreensDir() {
  return std::string(DAIFUGO_SOURCE_DIR) + "/tests/golden/screens/";
}

// The pictures every listing test saves, for a person and the contact sheet.
inline std::string SnapshotsDir() {
  return std::string(DAIFUGO_BINARY_DIR) + "/snapshots/";
}

// The entries in file order; blank lines and lines from "#" are skipped. A malformed line
// becomes an entry of kind "" so that the list's test names it.
inline std::vector<ListedScreen> ReadScreenList(const std::string& path = ScreenListPath()) {
  std::vector<ListedScreen> screens;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    ListedScreen s;
    std::string extra;
    words >> s.name >> s.kind >> s.source;
    if (s.kind == "robot") words >> s.step;
    if (words >> extra || s.source.empty() || (s.kind == "robot" && s.step.empty())) s.kind = "";
    if (s.kind != "robot" && s.kind != "test" && s.kind != "look") s.kind = "";
    screens.push_back(std::move(s));
  }
  return screens;
}

// The listed entry of a picture, or null.
inline const ListedScreen* FindListedScreen(const std::string& name) {
  static const std::vector<ListedScreen> screens = ReadScreenList();
  for (const ListedScreen& s : screens) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

}  // namespace daifugo::testing
