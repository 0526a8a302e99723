/*
 * Keeps one preference map for the whole process, loaded on first access and written back by Save.
 * Reads and changes go through TheStore, which loads the file when needed, so callers need no
 * setup step. Setters touch only memory and mark the store dirty.
 */
#include "engine/Preferences.h"

#include <exception>

#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "engine/PreferenceFile.h"

namespace engine {
namespace {

struct Store {
  PreferenceFile::Map entries;
  bool loaded = false;
  bool dirty = false;
  std::filesystem::path loadedFrom;
};

// Gives the store without loading it, which lets Reload reset it without reading the file first.
Store& RawStore() {
  static Store store;
  return store;
}

Store& TheStore() {
  Store& store = RawStore();
  // Another data folder (tests, a second profile) means another store.
  if (store.loaded && store.loadedFrom != DataFolder::path()) store = Store{};
  if (!store.loaded) {
    // Set before the read, so a missing, damaged or unreadable file is tried once and not again on
    // each access.
    store.loaded = true;
    store.loadedFrom = DataFolder::path();
    try {
      if (auto bytes = DataFolder::Read(Preferences::kFileName)) {
        if (auto map = PreferenceFile::Decode(*bytes)) {
          store.entries = std::move(*map);
        } else {
          LogWarning(
              "the preference file is damaged; kept beside, starting with empty preferences");
          DataFolder::KeepDamaged(Preferences::kFileName);
        }
      }
    } catch (const std::exception& e) {
      LogException(e, "reading preferences");
    }
  }
  return store;
}

template <class T>
const T* Find(std::string_view key) {
  Store& s = TheStore();
  auto it = s.entries.find(key);
  // A key holding another kind gives nullptr, just like a missing key. The pointer leads into the
  // map, so callers copy the value before anything can change the entry.
  return it == s.entries.end() ? nullptr : std::get_if<T>(&it->second);
}

void Put(std::string_view key, PreferenceFile::Value value) {
  Store& s = TheStore();
  // Replaces the kind along with the value: SetString on a key that held an int leaves a text.
  s.entries.insert_or_assign(std::string(key), std::move(value));
  s.dirty = true;
}

}  // namespace

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t defaultValue) {
  const auto* v = Find<std::int32_t>(key);
  return v ? *v : defaultValue;
}
void Preferences::SetInt(std::string_view key, std::int32_t value) {
  Put(key, value);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
  const auto* v = Find<float>(key);
  return v ? *v : defaultValue;
}
void Preferences::SetFloat(std::string_view key, float value) {
  Put(key, value);
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
  const auto* v = Find<std::string>(key);
  return v ? *v : std::string(defaultValue);
}
void Preferences::SetString(std::string_view key, std::string_view value) {
  Put(key, std::string(value));
}

bool Preferences::HasKey(std::string_view key) {
  // Ignores the kind, so this can be true for a key where GetInt still returns its default.
  return TheStore().entries.contains(key);
}

void Preferences::DeleteKey(std::string_view key) {
  Store& s = TheStore();
  auto it = s.entries.find(key);
  // Deleting a missing key leaves dirty alone, which spares Save a write.
  if (it == s.entries.end()) return;
  s.entries.erase(it);
  s.dirty = true;
}

void Preferences::DeleteAll() {
  Store& s = TheStore();
  s.entries.clear();
  s.dirty = true;
}

void Preferences::Save() {
  Store& s = TheStore();
  if (!s.dirty) return;
  DataFolder::Write(kFileName, PreferenceFile::Encode(s.entries));
  // Reached only when Write did not throw, so after a failed save the store stays dirty and a
  // later Save tries again.
  s.dirty = false;
}

void Preferences::Reload() {
  RawStore() = Store{};
}

}  // namespace engine
