/*
 * Loads a secret from a file, making the file first when there is none. A new secret is written
 * aside and linked into place, and is then read back through the same checks as an old one, so
 * whichever writer won, the result is what the file holds.
 */
#include "SecretStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

// Syncing the folder makes the new directory entry durable, not just the file's content. An empty
// folder means a bare file name, hence the current directory. A failure here is not reported.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes the whole line to a temporary of this writer's own, syncs it, and links it into
// place: a crash leaves either no secret or the whole one, and of two servers starting at
// once the first one's secret stays.
void WriteOwnerOnly(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp." + RandomText::Hex(8);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot create secret file " + path);
  const std::string line = text + "\n";
  const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  const bool synced = written && ::fsync(fd) == 0;
  ::close(fd);
  // link, unlike rename, does not replace an existing file. EEXIST means another writer came
  // first, which counts as success because the caller reads the file at path afterwards.
  const bool linked = synced && (::link(temporary.c_str(), path.c_str()) == 0 || errno == EEXIST);
  ::unlink(temporary.c_str());
  if (!linked) throw std::runtime_error("cannot write secret file " + path);
  SyncFolder(std::filesystem::path(path).parent_path());
}

}  // namespace

bool SecretStore::IsOwnerOnly(const std::string& path) {
  struct stat info {};
  // Any group or other bit fails the test: 0600 passes, 0640 does not. A failed stat also gives
  // false.
  return ::stat(path.c_str(), &info) == 0 && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

std::string SecretStore::LoadOrCreate(const std::string& path) {
  if (!std::filesystem::exists(path)) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
    WriteOwnerOnly(path, RandomText::Hex(32));
  }
  if (!IsOwnerOnly(path)) {
    throw std::runtime_error("secret file " + path +
                             " may be read by other users; make it owner-only (chmod 600)");
  }
  std::string secret = ReadFirstLine(path);
  // ReadFirstLine gives an empty text for an unreadable file, so that case is refused here too.
  if (secret.size() < kMinSecretLength) {
    throw std::runtime_error("secret file " + path + " holds no usable secret");
  }
  return secret;
}

}  // namespace daifugo::gameserver
