// A settings-like record kept as the XML record named after its type: loaded on first
// access of instance() (a missing or unreadable file gives the defaults, saved at once),
// written by Save(), its file removed by Clear().
//
// The record is never freed: code that runs during shutdown (other components' quit and
// destroy hooks) still reads a valid record.
#pragma once

#include <memory>

#include "foundation/storage/SaveManager.h"

namespace daifugo {

template <class T>
class SingletonXml {
 public:
  virtual ~SingletonXml() = default;

  static T& instance() {
    if (_instance == nullptr) {
      _instance = SaveManager::LoadXml<T>().release();
      static_cast<SingletonXml<T>*>(_instance)->OnLoad();
    }
    return *_instance;
  }

  // Writes the record; before the first access there is nothing to write.
  static void Save() {
    if (_instance != nullptr) SaveManager::SaveXml(*_instance);
  }

  // Deletes the stored file; the record in memory keeps its values.
  static void Clear() { SaveManager::DeleteXml<T>(); }

  static bool IsLoaded() { return _instance != nullptr; }

 protected:
  // Runs once, right after the first load.
  virtual void OnLoad() {}

 private:
  static inline T* _instance = nullptr;
};

}  // namespace daifugo
