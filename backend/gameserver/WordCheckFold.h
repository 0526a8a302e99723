#pragma once
// The form texts are compared in by the word check: Unicode compatibility forms folded
// (full-width and half-width letters, half-width katakana), case folded, invisible characters
// (zero-width spaces and joiners, soft hyphens, variation selectors) dropped, and letters that
// look alike mapped to one prototype (a Cyrillic "с" to a Latin "c"). Two texts that read the
// same to a person fold to the same bytes, so a listed word is found whatever form it is
// written in. Thread-safe once built.

#include <memory>
#include <string>
#include <string_view>

struct USpoofChecker;

namespace daifugo::gameserver {

class WordCheckFold {
 public:
  WordCheckFold();
  ~WordCheckFold();
  WordCheckFold(const WordCheckFold&) = delete;
  WordCheckFold& operator=(const WordCheckFold&) = delete;

  // The folded form of UTF-8 `text` (malformed bytes fold to U+FFFD), as UTF-8.
  std::string Fold(std::string_view text) const;

 private:
  struct SpoofCloser {
    void operator()(USpoofChecker* checker) const;
  };
  std::unique_ptr<USpoofChecker, SpoofCloser> spoof_;
};

}  // namespace daifugo::gameserver
