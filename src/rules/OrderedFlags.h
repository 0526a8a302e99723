// A short ordered list of enumeration values (repeats allowed) that also answers "is this value
// in the list" with one bit test. The engine keeps its field states so: their order is
// written to the debug text, and the legality test and the computer player ask for single
// states many times per decision. Values from 0 to 31 have a bit; others are searched.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "rules/InlineVector.h"

namespace daifugo {

template <class E>
class OrderedFlags {
 public:
  using value_type = E;
  using const_iterator = const E*;
  using iterator = const_iterator;

  OrderedFlags() = default;
  OrderedFlags(std::initializer_list<E> values) { Assign(values.begin(), values.end()); }
  OrderedFlags& operator=(std::initializer_list<E> values) {
    Assign(values.begin(), values.end());
    return *this;
  }
  OrderedFlags& operator=(const std::vector<E>& values) {
    Assign(values.begin(), values.end());
    return *this;
  }

  size_t size() const { return values_.size(); }
  bool empty() const { return values_.empty(); }
  const E* begin() const { return values_.begin(); }
  const E* end() const { return values_.end(); }
  E operator[](size_t i) const { return values_[i]; }

  bool Has(E value) const {
    const uint32_t bit = Bit(value);
    if (bit != 0) return (bits_ & bit) != 0;
    return std::find(begin(), end(), value) != end();
  }
  // The bits of the values held (value v is bit v).
  uint32_t bits() const { return bits_; }

  void push_back(E value) {
    values_.push_back(value);
    bits_ |= Bit(value);
  }
  void clear() {
    values_.clear();
    bits_ = 0;
  }
  // The first entry of the value, if any.
  void EraseOnce(E value) {
    const E* it = std::find(begin(), end(), value);
    if (it == end()) return;
    values_.erase(it);
    Rebit();
  }
  template <class Pred>
  void EraseIf(Pred pred) {
    E* kept = values_.begin();
    for (E value : values_) {
      if (!pred(value)) *kept++ = value;
    }
    values_.erase(kept, values_.end());
    Rebit();
  }
  void EraseAll(E value) {
    EraseIf([value](E v) { return v == value; });
  }

  friend bool operator==(const OrderedFlags& a, const OrderedFlags& b) {
    return a.values_ == b.values_;
  }

 private:
  static uint32_t Bit(E value) {
    const auto v = static_cast<int64_t>(value);
    return v >= 0 && v < 32 ? uint32_t{1} << v : 0;
  }
  template <class It>
  void Assign(It first, It last) {
    values_.assign(first, last);
    Rebit();
  }
  void Rebit() {
    bits_ = 0;
    for (E value : values_) bits_ |= Bit(value);
  }

  uint32_t bits_ = 0;
  InlineVector<E, 12> values_;
};

}  // namespace daifugo
