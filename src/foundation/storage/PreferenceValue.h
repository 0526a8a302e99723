// One persisted preference: a key, a default and whether every assignment flushes the
// store. The handle caches nothing, so two handles on one key always agree.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace daifugo {

// The store flush shared by every kind.
void FlushPreferenceStore();
// Makes sure a pending change is flushed when the app is paused.
void EnsurePauseFlush();

template <class T>
class PreferenceValue {
 public:
  PreferenceValue(std::string key, T defaultValue, bool autoSave)
      : key(std::move(key)), defaultValue(std::move(defaultValue)), autoSave(autoSave) {}
  virtual ~PreferenceValue() = default;

  // The stored value, or the default when the key is missing or holds another kind.
  T value() const { return GetValue(); }
  // Stores the value, then flushes the store when autoSave is set.
  void value(const T& newValue) {
    SetValue(newValue);
    if (autoSave) {
      Save();
    } else {
      EnsurePauseFlush();
    }
  }

  virtual T GetValue() const = 0;
  virtual void SetValue(const T& newValue) = 0;

  // Flushes the whole store to disk (every pending change, not only this key's).
  static void Save();

  std::string key;
  T defaultValue;
  bool autoSave;
};

template <class T>
void PreferenceValue<T>::Save() {
  FlushPreferenceStore();
}

}  // namespace daifugo
