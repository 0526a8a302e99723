/*
 * Holds the map from scene name to builder that SceneManager fills, reads, saves and replaces.
 */
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// The process-wide table of scene builders by name (main thread only).
class SceneRegistry {
 public:
  using Builder = std::function<void()>;
  static SceneRegistry& Instance();

  void Register(std::string name, Builder builder) {
    builders_[std::move(name)] = std::move(builder);
  }
  // Returns a copy, so the caller's builder stays valid if the entry is replaced meanwhile; an
  // unknown name gives an empty function.
  Builder Find(std::string_view name) const {
    auto it = builders_.find(name);
    return it == builders_.end() ? Builder{} : it->second;
  }
  const std::map<std::string, Builder, std::less<>>& all() const { return builders_; }
  void Replace(std::map<std::string, Builder, std::less<>> builders) {
    builders_ = std::move(builders);
  }

 private:
  std::map<std::string, Builder, std::less<>> builders_;
};

}  // namespace engine
