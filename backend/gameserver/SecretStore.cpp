#include "SecretStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "RandomText.h"

namespace daifugo::gameserver {
namespace {

constexpr std::size_t kMinSecretLength = 16;

std::string ReadFirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

void WriteOwnerOnly(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) throw std::runtime_error("cannot create secret file " + path);
  const std::string line = text + "\n";
  const bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  ::close(fd);
  if (!ok) throw std::runtime_error("cannot write secret file " + path);
}

}  // namespace

std::string SecretStore::LoadOrCreate(const std::string& path) {
  if (!std::filesystem::exists(path)) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
    WriteOwnerOnly(path, RandomText::Hex(32));
  }
  std::string secret = ReadFirstLine(path);
  if (secret.size() < kMinSecretLength) {
    throw std::runtime_error("secret file " + path + " holds no usable secret");
  }
  return secret;
}

}  // namespace daifugo::gameserver
