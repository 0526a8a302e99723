/*
 * Checks each label, then passes the record to the data folder as raw bytes. Saving builds the
 * whole record in memory before the file is touched. Loading with callbacks ends in either a
 * complete onRead or a call of onInit, with a damaged file set aside in between.
 */
#include "foundation/storage/SaveManager.h"

#include <cstring>
#include <stdexcept>

#include "engine/DataFolder.h"
#include "engine/Log.h"

namespace daifugo {

bool SaveManager::IsValidLabel(std::string_view label) {
  // The two dot names consist of allowed characters, so the loop below would let them through.
  if (label.empty() || label == "." || label == "..") return false;
  for (const char c : label) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

void SaveManager::CheckLabel(std::string_view label) {
  if (!IsValidLabel(label)) {
    throw std::invalid_argument("SaveManager: bad label \"" + std::string(label) + "\"");
  }
}

std::string SaveManager::GetPath(std::string_view label) {
  CheckLabel(label);
  return engine::DataFolder::PathOf(label).string();
}

void SaveManager::Save(std::string_view label, const WriteCallback& onWrite) {
  // Checked here as well as in the overload below, so a bad label throws before the callback runs.
  CheckLabel(label);
  BinaryWriter writer;
  onWrite(writer);
  Save(label, writer.bytes());
}

void SaveManager::Save(std::string_view label, std::span<const std::uint8_t> bytes) {
  CheckLabel(label);
  engine::DataFolder::Write(label, std::as_bytes(bytes));
}

void SaveManager::Load(std::string_view label, const ReadCallback& onRead,
                       const InitCallback& onInit) {
  CheckLabel(label);
  if (!engine::DataFolder::Exists(label)) {
    onInit();
    return;
  }
  try {
    const std::vector<std::uint8_t> bytes = Load(label);
    BinaryReader reader(bytes);
    onRead(reader);
    return;
  } catch (...) {
    // Must stay inside the handler, since current_exception() is null once no exception is being
    // handled.
    ReportLoadError(label, std::current_exception());
  }
  // Comes before onInit, which may save defaults under the same label and so overwrite the damaged
  // bytes. Both calls stand outside the try, so an error of onInit reaches the caller.
  KeepDamaged(label);
  onInit();
}

void SaveManager::KeepDamaged(std::string_view label) {
  // Failing to set the file aside is only logged, so the caller can still go on to its defaults.
  try {
    engine::DataFolder::KeepDamaged(label);
  } catch (...) {
    ReportLoadError(label, std::current_exception());
  }
}

std::vector<std::uint8_t> SaveManager::Load(std::string_view label) {
  CheckLabel(label);
  const auto bytes = engine::DataFolder::Read(label);
  if (!bytes) throw std::runtime_error("SaveManager: no file " + std::string(label));
  std::vector<std::uint8_t> out(bytes->size());
  // Skipped for an empty record, as memcpy must not be given a null pointer even for zero bytes.
  if (!out.empty()) std::memcpy(out.data(), bytes->data(), out.size());
  return out;
}

bool SaveManager::Exists(std::string_view label) {
  CheckLabel(label);
  return engine::DataFolder::Exists(label);
}

void SaveManager::Delete(std::string_view label) {
  CheckLabel(label);
  engine::DataFolder::Delete(label);
}

void SaveManager::ReportLoadError(std::string_view label, std::exception_ptr error) {
  engine::LogException(error, "SaveManager.Load " + std::string(label));
}

// Only a view of the text: the caller must keep the string alive while the span is in use.
std::span<const std::uint8_t> SaveManager::AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string_view SaveManager::AsText(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace daifugo
