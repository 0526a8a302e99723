// Shared pieces of the fuzz programs: a check that turns a broken property into a crash the
// fuzzer reports, and the seed writer. Every program can write its own seed corpus: run with
// DAIFUGO_FUZZ_WRITE_SEEDS=<folder>, it writes the valid inputs its generator produces there
// and exits before fuzzing (the build does this once per program).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace daifugo::fuzz {

using Bytes = std::vector<uint8_t>;

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline Bytes ToBytes(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

// A property of the code under test that does not hold: abort, so the input is kept.
[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, file, line);
  std::abort();
}

// The valid inputs of one program, written to the seed folder one file each.
class Seeds {
 public:
  void Add(const Bytes& bytes) { seeds_.push_back(bytes); }
  void Add(std::string_view text) { seeds_.push_back(ToBytes(text)); }

  void WriteTo(const std::filesystem::path& folder) const {
    std::filesystem::create_directories(folder);
    for (size_t i = 0; i < seeds_.size(); ++i) {
      std::ofstream out(folder / ("seed-" + std::to_string(i)), std::ios::binary);
      out.write(reinterpret_cast<const char*>(seeds_[i].data()),
                static_cast<std::streamsize>(seeds_[i].size()));
      if (!out) {
        std::fprintf(stderr, "cannot write seed %zu to %s\n", i, folder.c_str());
        std::exit(1);
      }
    }
  }

 private:
  std::vector<Bytes> seeds_;
};

// Called from LLVMFuzzerInitialize: writes the seeds and exits when asked to.
inline void WriteSeedsIfAsked(void (*generate)(Seeds&)) {
  const char* folder = std::getenv("DAIFUGO_FUZZ_WRITE_SEEDS");
  if (folder == nullptr || *folder == '\0') return;
  Seeds seeds;
  generate(seeds);
  seeds.WriteTo(folder);
  std::exit(0);
}

}  // namespace daifugo::fuzz

#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::daifugo::fuzz::Fail(#condition, __FILE__, __LINE__))

// Defines the program's LLVMFuzzerInitialize around its seed generator.
#define DAIFUGO_FUZZ_SEEDS(generate)                   \
  extern "C" int LLVMFuzzerInitialize(int*, char***) { \
    ::daifugo::fuzz::WriteSeedsIfAsked(generate);      \
    return 0;                                          \
  }
