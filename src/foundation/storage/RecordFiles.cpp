/*
 * Reads, replaces and removes whole files by path. Read and Write report failure by throwing,
 * while Exists and Remove swallow file system errors.
 */
#include "foundation/storage/RecordFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace daifugo::RecordFiles {

namespace fs = std::filesystem;

std::string Folder() {
  const char* folder = std::getenv("DAIFUGO_DATA_DIR");
  // An unset or empty variable both fall back to "data", which is relative to the working
  // directory.
  return folder != nullptr && *folder != '\0' ? folder : "data";
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::vector<std::uint8_t> Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("cannot read " + path);
  return bytes;
}

void Write(const std::string& path, std::span<const std::uint8_t> bytes) {
  fs::create_directories(fs::path(path).parent_path());
  // The temporary file sits beside the target, so the rename stays within one folder.
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.flush();
    // Checked after the flush, so a failed write throws before the rename and the old file stays.
    if (!out) throw std::runtime_error("cannot write " + temp);
  }
  fs::rename(temp, path);
}

void Remove(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

}  // namespace daifugo::RecordFiles
