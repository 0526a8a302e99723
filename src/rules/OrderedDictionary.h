// A dictionary that keeps its entries in insertion order, so that a form written from it
// lists the entries in the order they were added. Keys must be ordered (operator<).
#pragma once

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include "rules/DataError.h"

namespace daifugo {

template <class K, class V>
class OrderedDictionary {
 public:
  using Entry = std::pair<K, V>;

  // Adds a new entry; a key already present is a DataError::DuplicateKey.
  void Add(const K& key, V value) {
    if (index_.contains(key)) {
      throw DataError(DataError::Kind::DuplicateKey,
                      "An item with the same key has already been added.");
    }
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, std::move(value));
  }

  // Sets the entry of `key`, appending it when missing (an existing entry keeps its place).
  void Set(const K& key, V value) {
    if (V* found = Find(key)) {
      *found = std::move(value);
      return;
    }
    Add(key, std::move(value));
  }

  V* Find(const K& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  const V* Find(const K& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  bool Contains(const K& key) const { return index_.contains(key); }

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

  friend bool operator==(const OrderedDictionary& a, const OrderedDictionary& b) {
    return a.entries_ == b.entries_;
  }

 private:
  std::vector<Entry> entries_;
  std::map<K, size_t> index_;
};

}  // namespace daifugo
