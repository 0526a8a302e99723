// Whole-file records in the app's data folder: binary records under a fixed label of their
// owner, written and read through callbacks on the binary writer and reader, and XML
// records named after their type. Every write replaces the file atomically, so a crash
// mid-write leaves the previous record intact.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/storage/TypeName.h"
#include "foundation/storage/XmlRecordReader.h"
#include "foundation/storage/XmlRecordWriter.h"
#include "rules/BinaryReader.h"
#include "rules/BinaryWriter.h"

namespace daifugo {

class SaveManager {
 public:
  using WriteCallback = std::function<void(BinaryWriter&)>;
  using ReadCallback = std::function<void(BinaryReader&)>;
  using InitCallback = std::function<void()>;

  SaveManager() = delete;

  // Data folder + "/" + label. Throws std::invalid_argument for a label that is not a plain
  // file name, so no label can reach outside the data folder.
  static std::string GetPath(std::string_view label);
  // Runs the callback over an in-memory buffer, then replaces the file with its bytes. An
  // error of the callback reaches the caller and leaves the file untouched.
  static void Save(std::string_view label, const WriteCallback& onWrite);
  static void Save(std::string_view label, std::span<const std::uint8_t> bytes);
  // A missing file runs onInit. An unreadable file or an error of onRead is written to the
  // engine log as an exception, copied to "NAME.bad", and runs onInit, which resets whatever
  // onRead changed.
  static void Load(std::string_view label, const ReadCallback& onRead, const InitCallback& onInit);
  // The whole file; throws when it does not exist or cannot be read.
  static std::vector<std::uint8_t> Load(std::string_view label);
  static bool Exists(std::string_view label);
  // Deletes the file if it exists.
  static void Delete(std::string_view label);

  // A label that is a plain file name: letters, digits, '_', '-' and '.', not "." or "..".
  static bool IsValidLabel(std::string_view label);

  template <class T>
  static std::string GetLabel(std::string_view prefix = {}) {
    return std::string(prefix) + TypeNameOf<T>();
  }

  template <class T>
  static void SaveXml(const T& record, std::string_view prefix = {}) {
    const std::string xml = XmlRecordWriter::ToXml(record);
    Save(GetLabel<T>(prefix), AsBytes(xml));
  }

  // The record from its file; a missing or unreadable file gives a new record with its
  // defaults, saved at once (an unreadable file is logged first and kept as "NAME.bad").
  template <class T>
  static std::unique_ptr<T> LoadXml(std::string_view prefix = {}) {
    const std::string label = GetLabel<T>(prefix);
    if (Exists(label)) {
      try {
        auto record = std::make_unique<T>();
        const std::vector<std::uint8_t> bytes = Load(label);
        XmlRecordReader::FromXml(AsText(bytes), *record);
        return record;
      } catch (...) {
        ReportLoadError(label, std::current_exception());
      }
      KeepDamaged(label);
    }
    auto record = std::make_unique<T>();
    SaveXml(*record, prefix);
    return record;
  }

  template <class T>
  static void DeleteXml(std::string_view prefix = {}) {
    Delete(GetLabel<T>(prefix));
  }

 private:
  static void CheckLabel(std::string_view label);
  static void ReportLoadError(std::string_view label, std::exception_ptr error);
  // Moves an unreadable record aside before its defaults replace it; failures are logged.
  static void KeepDamaged(std::string_view label);
  static std::span<const std::uint8_t> AsBytes(std::string_view text);
  static std::string_view AsText(std::span<const std::uint8_t> bytes);
};

}  // namespace daifugo
