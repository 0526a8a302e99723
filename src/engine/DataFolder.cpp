/*
 * Reads and replaces whole files in one folder. Each call that takes a file name reaches it
 * through PathOf, which refuses names that are not plain and, on first use, settles the folder and
 * clears stray temporaries. Write keeps a fixed order: create the temporary, write, flush, close,
 * rename, then sync the folder. The chosen folder and the test hook are process-wide state without
 * a lock, so the first use and SetPath must not race with other calls.
 */
#include "engine/DataFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "engine/SafePath.h"

namespace engine {
namespace {

struct FolderState {
  std::filesystem::path path;
  bool chosen = false;
  std::function<void(const std::filesystem::path&)> beforeRename;
};

FolderState& State() {
  static FolderState state;
  return state;
}

std::filesystem::path DefaultFolder() {
  // A variable that is set but empty counts as unset here and below; otherwise it would give an
  // empty or relative path.
  if (const char* env = std::getenv("DAIFUGO_DATA_DIR"); env && *env) return env;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "daifugo";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "daifugo";
  }
  // The last resort depends on the working directory, so starting elsewhere means other data.
  return std::filesystem::current_path() / "daifugo-data";
}

[[noreturn]] void ThrowErrno(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

std::string CheckedName(std::string_view name) {
  if (!IsSafeFileName(name)) {
    throw std::invalid_argument("not a plain file name: \"" + std::string(name) + "\"");
  }
  return std::string(name);
}

// Writes everything, retrying short writes and interrupted calls.
void WriteAll(int fd, std::span<const std::byte> bytes, const std::string& what) {
  // write may take only part of the bytes: if 60 of 100 are taken, the next call starts at 60 with
  // 40 left. Empty input makes no call at all.
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(what);
    }
    done += static_cast<std::size_t>(n);
  }
}

// Flushing a file secures its contents, but the rename is a change to the folder, which needs a
// flush of its own to outlast a power loss.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // best effort: the rename itself is already atomic
  ::fsync(fd);
  ::close(fd);
}

constexpr std::string_view kTempSuffix = ".tmp";

// A temporary name no other write shares: the process and a count of its writes.
std::filesystem::path TemporaryFor(std::string_view name) {
  static std::atomic<unsigned long> count{0};
  return DataFolder::path() / (std::string(name) + "." + std::to_string(::getpid()) + "-" +
                               std::to_string(count++) + std::string(kTempSuffix));
}

// The process that writes temporary `file`, or 0 when its name tells none (an older form).
pid_t WriterOf(std::string_view file) {
  file.remove_suffix(kTempSuffix.size());
  const auto dot = file.rfind('.');
  const auto dash = file.rfind('-');
  // A dash before the last dot belongs to the name itself, as in "my-save.old.tmp", so no writer
  // is found.
  if (dot == std::string_view::npos || dash == std::string_view::npos || dash < dot) return 0;
  pid_t pid = 0;
  const auto [end, ec] = std::from_chars(file.data() + dot + 1, file.data() + dash, pid);
  // The number must reach right up to the dash: "12x-0" gives 0, not 12.
  return ec == std::errc() && end == file.data() + dash ? pid : 0;
}

bool IsRunning(pid_t pid) {
  // Signal 0 sends nothing and only tests whether the process exists; EPERM means that it does but
  // belongs to another user. Zero and negative numbers would address process groups. The process's
  // own number counts as not running, so that leftovers of an earlier process with the same number
  // are removed.
  return pid > 0 && pid != ::getpid() && (::kill(pid, 0) == 0 || errno == EPERM);
}

// Temporaries are removed unless their writer still runs: another client may share the folder.
void RemoveStrayTemporaries(const std::filesystem::path& folder) {
  // With an error code, a folder that does not exist yet gives an empty loop instead of an
  // exception.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string file = entry.path().filename().string();
    if (!file.ends_with(kTempSuffix) || !entry.is_regular_file(ec)) continue;
    if (IsRunning(WriterOf(file))) continue;
    std::filesystem::remove(entry.path(), ec);
  }
}

void Choose(std::filesystem::path folder) {
  FolderState& s = State();
  s.path = std::move(folder);
  s.chosen = true;
  // This also removes temporaries carrying this process's own number, so the folder must not be
  // chosen while one of its writes is under way.
  RemoveStrayTemporaries(s.path);
}

}  // namespace

const std::filesystem::path& DataFolder::path() {
  if (!State().chosen) Choose(DefaultFolder());
  return State().path;
}

void DataFolder::SetPath(std::filesystem::path folder) {
  Choose(std::move(folder));
}

std::filesystem::path DataFolder::PathOf(std::string_view name) {
  return path() / CheckedName(name);
}

bool DataFolder::Exists(std::string_view name) {
  std::error_code ec;
  return std::filesystem::is_regular_file(PathOf(name), ec);
}

std::optional<std::vector<std::byte>> DataFolder::Read(std::string_view name) {
  const std::filesystem::path file = PathOf(name);
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Only a missing file counts as absent. Other failures throw, so that a caller does not take
    // an unreadable record for one never written.
    if (errno == ENOENT) return std::nullopt;
    ThrowErrno("open " + file.string());
  }
  std::vector<std::byte> out;
  std::byte buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved first, because close may change errno.
      const int err = errno;
      ::close(fd);
      throw std::system_error(err, std::generic_category(), "read " + file.string());
    }
    if (n == 0) break;
    out.insert(out.end(), buffer, buffer + n);
  }
  ::close(fd);
  return out;
}

std::optional<std::string> DataFolder::ReadText(std::string_view name) {
  auto bytes = Read(name);
  if (!bytes) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

void DataFolder::Write(std::string_view name, std::span<const std::byte> bytes) {
  const std::filesystem::path target = PathOf(name);
  const std::filesystem::path temp = TemporaryFor(name);
  std::error_code ec;
  // A failure here is not reported at once: it shows when the temporary cannot be created.
  std::filesystem::create_directories(path(), ec);
  // Mode 0600 lets only the owning user read the file, and the rename carries that over to the
  // target.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) ThrowErrno("create " + temp.string());
  try {
    WriteAll(fd, bytes, "write " + temp.string());
    // Must come before the rename, or a crash could leave the target's name on contents that never
    // reached the disk.
    if (::fsync(fd) != 0) ThrowErrno("flush " + temp.string());
  } catch (...) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  // close can still report a failed write, so it is checked while the old file is in place.
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    ThrowErrno("close " + temp.string());
  }
  if (State().beforeRename) State().beforeRename(temp);  // a "crash" leaves the temp file
  // Replaces an existing target in one step, so a reader opens either the old file or the new one.
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    throw std::system_error(err, std::generic_category(), "rename to " + target.string());
  }
  SyncFolder(path());
}

void DataFolder::WriteText(std::string_view name, std::string_view text) {
  Write(name, std::as_bytes(std::span<const char>(text.data(), text.size())));
}

void DataFolder::Delete(std::string_view name) {
  const std::filesystem::path file = PathOf(name);
  if (::unlink(file.c_str()) != 0 && errno != ENOENT) ThrowErrno("delete " + file.string());
}

// Does nothing for a missing file. A failed read or copy throws, which stops a caller before it
// goes on to overwrite the original.
void DataFolder::KeepDamaged(std::string_view name) {
  // A copy, written as atomically as any record: the file itself stays until it is replaced.
  if (const auto bytes = Read(name)) Write(std::string(name) + std::string(kDamagedSuffix), *bytes);
}

void DataFolder::SetBeforeRenameHook(std::function<void(const std::filesystem::path&)> hook) {
  State().beforeRename = std::move(hook);
}

}  // namespace engine
