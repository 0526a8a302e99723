#include "foundation/storage/SaveManager.h"

#include <stdexcept>

#include "engine/Log.h"
#include "foundation/storage/RecordFiles.h"

namespace daifugo {

bool SaveManager::IsValidLabel(std::string_view label) {
  if (label.empty() || label == "." || label == "..") return false;
  for (const char c : label) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

std::string SaveManager::GetPath(std::string_view label) {
  if (!IsValidLabel(label)) {
    throw std::invalid_argument("SaveManager: bad label \"" + std::string(label) + "\"");
  }
  return RecordFiles::Folder() + "/" + std::string(label);
}

void SaveManager::Save(std::string_view label, const WriteCallback& onWrite) {
  const std::string path = GetPath(label);
  BinaryWriter writer;
  onWrite(writer);
  RecordFiles::Write(path, writer.bytes());
}

void SaveManager::Save(std::string_view label, std::span<const std::uint8_t> bytes) {
  RecordFiles::Write(GetPath(label), bytes);
}

void SaveManager::Load(std::string_view label, const ReadCallback& onRead,
                       const InitCallback& onInit) {
  const std::string path = GetPath(label);
  if (!RecordFiles::Exists(path)) {
    onInit();
    return;
  }
  try {
    const std::vector<std::uint8_t> bytes = RecordFiles::Read(path);
    BinaryReader reader(bytes);
    onRead(reader);
    return;
  } catch (...) {
    ReportLoadError(label, std::current_exception());
  }
  onInit();
}

std::vector<std::uint8_t> SaveManager::Load(std::string_view label) {
  return RecordFiles::Read(GetPath(label));
}

bool SaveManager::Exists(std::string_view label) {
  return RecordFiles::Exists(GetPath(label));
}

void SaveManager::Delete(std::string_view label) {
  RecordFiles::Remove(GetPath(label));
}

void SaveManager::ReportLoadError(std::string_view label, std::exception_ptr error) {
  engine::LogException(error, "SaveManager.Load " + std::string(label));
}

std::span<const std::uint8_t> SaveManager::AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string_view SaveManager::AsText(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace daifugo
