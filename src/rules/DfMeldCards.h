// The card list of a meld: a small vector kept inside the meld, plus the set of its cards as a
// 64-bit mask (bit = card id). The engine asks "does this meld hold that card" for every meld
// it generates and every card a seat loses, so the set is kept up to date by every change;
// that is why elements are read-only from outside and change only through the members here.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "rules/DfCard.h"
#include "rules/InlineVector.h"

namespace daifugo {

class DfMeldCards {
 public:
  using value_type = const DfCard*;
  using size_type = size_t;
  using const_reference = const DfCard* const&;
  using reference = const_reference;
  using const_iterator = const DfCard* const*;
  using iterator = const_iterator;

  DfMeldCards() = default;
  DfMeldCards(std::initializer_list<const DfCard*> cards) { assign(cards.begin(), cards.end()); }

  size_t size() const { return cards_.size(); }
  bool empty() const { return cards_.empty(); }
  const_iterator begin() const { return cards_.begin(); }
  const_iterator end() const { return cards_.end(); }
  const DfCard* const* data() const { return cards_.data(); }
  const DfCard* operator[](size_t i) const { return cards_[i]; }
  const DfCard* front() const { return cards_.front(); }
  const DfCard* back() const { return cards_.back(); }
  operator std::span<const DfCard* const>() const { return {cards_.data(), cards_.size()}; }
  std::vector<const DfCard*> ToVector() const { return {begin(), end()}; }

  // The two jokers' bits, and the bits of the four cards of a number (ids run by number, then
  // suit; the jokers are the number JK).
  static constexpr int kFirstJokerId = 52;
  static constexpr uint64_t kJokerMask = uint64_t{3} << kFirstJokerId;
  static constexpr uint64_t NumberMask(DfCard::Number number) {
    const int n = static_cast<int>(number);
    if (n >= static_cast<int>(DfCard::Number::_03) && n <= static_cast<int>(DfCard::Number::_02)) {
      return uint64_t{0xF} << ((n - 1) * 4);
    }
    return number == DfCard::Number::JK ? kJokerMask : 0;
  }

  // The ids of the cards held; no card ("null") has no bit.
  uint64_t mask() const { return mask_; }
  bool Holds(const DfCard* card) const { return card != nullptr && (mask_ & Bit(card)) != 0; }

  void clear() {
    cards_.clear();
    mask_ = 0;
  }
  void push_back(const DfCard* card) {
    cards_.push_back(card);
    mask_ |= Bit(card);
  }
  const_iterator insert(const_iterator pos, const DfCard* card) {
    mask_ |= Bit(card);
    return cards_.insert(pos, card);
  }
  template <std::input_iterator It>
  const_iterator insert(const_iterator pos, It first, It last) {
    for (It it = first; it != last; ++it) mask_ |= Bit(*it);
    return cards_.insert(pos, first, last);
  }
  const_iterator erase(const_iterator pos) { return erase(pos, pos + 1); }
  const_iterator erase(const_iterator first, const_iterator last) {
    const_iterator next = cards_.erase(first, last);
    Remask();
    return next;
  }
  void assign(size_t count, const DfCard* card) {
    cards_.assign(count, card);
    mask_ = count > 0 ? Bit(card) : 0;
  }
  template <std::input_iterator It>
  void assign(It first, It last) {
    cards_.assign(first, last);
    Remask();
  }
  DfMeldCards& operator=(std::span<const DfCard* const> cards) {
    assign(cards.begin(), cards.end());
    return *this;
  }
  // Exactly the cards of a set of `count` cards, in id order: every card object is the one of
  // its id. The caller knows the count, which spares a bit count (a library call on the
  // baseline instruction set).
  void AssignSet(uint64_t mask, size_t count) {
    DfCard::WriteSet(mask, cards_.ResizeForOverwrite(count));
    mask_ = mask;
  }
  // Into a list sorted by id, at its place (after cards with the same id).
  void InsertSorted(const DfCard* card) {
    cards_.push_back(card);
    mask_ |= Bit(card);
    const DfCard** cards = cards_.data();
    size_t j = cards_.size() - 1;
    for (; j > 0 && cards[j - 1]->id > card->id; --j) cards[j] = cards[j - 1];
    cards[j] = card;
  }
  // Sorted by card id. Ids are unique per card object, so no order among equals is kept or lost.
  void SortById() {
    // Insertion sort: the lists are short and nearly always sorted already.
    const DfCard** cards = cards_.data();
    for (size_t i = 1; i < cards_.size(); ++i) {
      const DfCard* card = cards[i];
      size_t j = i;
      for (; j > 0 && cards[j - 1]->id > card->id; --j) cards[j] = cards[j - 1];
      cards[j] = card;
    }
  }

  friend bool operator==(const DfMeldCards& a, const DfMeldCards& b) {
    return a.mask_ == b.mask_ && a.cards_ == b.cards_;
  }
  friend bool operator==(const DfMeldCards& a, const std::vector<const DfCard*>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  static uint64_t Bit(const DfCard* card) { return card == nullptr ? 0 : card->Bit(); }
  void Remask() {
    mask_ = 0;
    for (const DfCard* card : cards_) mask_ |= Bit(card);
  }

  // A meld of a dealt hand holds at most 13 cards (a full sequence) or 6 (four of a number and
  // two jokers).
  uint64_t mask_ = 0;
  InlineVector<const DfCard*, 14> cards_;
};

}  // namespace daifugo
