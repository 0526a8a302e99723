// A vector of small plain values (pointers, pairs of pointers) that keeps its first N elements
// inside the object and moves to the heap only past them. Melds and joker maps are copied for every
// meld the engine generates; with their usual sizes inside the object, generation and the turn loop
// allocate nothing, while a longer list (a malformed answer or replay record) still works.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace daifugo {

template <class T, size_t N>
class InlineVector {
  static_assert(std::is_trivially_destructible_v<T> && std::is_copy_assignable_v<T>,
                "elements are plain values");

 public:
  using value_type = T;
  using size_type = size_t;
  using reference = T&;
  using const_reference = const T&;
  using iterator = T*;
  using const_iterator = const T*;

  InlineVector() = default;
  InlineVector(std::initializer_list<T> values) { assign(values.begin(), values.end()); }
  // The inline buffer is copied whole as it is built (a few moves, no zeroing first); a list
  // past it is copied to the heap as well.
  InlineVector(const InlineVector& other) : inline_(other.inline_) {
    if (other.heap_) {
      assign(other.begin(), other.end());
      return;
    }
    size_ = other.size_;
  }
  InlineVector(InlineVector&& other) noexcept { TakeFrom(other); }
  InlineVector& operator=(const InlineVector& other) {
    if (this == &other) return *this;
    if (!heap_ && !other.heap_) {
      // Both inline: one fixed-size copy of the whole buffer, no length-dependent loop.
      inline_ = other.inline_;
      size_ = other.size_;
      return *this;
    }
    assign(other.begin(), other.end());
    return *this;
  }
  InlineVector& operator=(InlineVector&& other) noexcept {
    if (this != &other) TakeFrom(other);
    return *this;
  }
  ~InlineVector() = default;

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  size_t capacity() const { return capacity_; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  T& operator[](size_t i) { return data_[i]; }
  const T& operator[](size_t i) const { return data_[i]; }
  T& front() { return data_[0]; }
  const T& front() const { return data_[0]; }
  T& back() { return data_[size_ - 1]; }
  const T& back() const { return data_[size_ - 1]; }

  void clear() { size_ = 0; }
  // Sets the size to count and hands out the storage for the caller to fill in full; the old
  // elements are not kept.
  T* ResizeForOverwrite(size_t count) {
    size_ = 0;
    reserve(count);
    size_ = count;
    return data_;
  }
  void reserve(size_t wanted) {
    if (wanted > capacity_) Grow(wanted);
  }
  void push_back(const T& value) {
    if (size_ == capacity_) {
      const T copy = value;  // the value may live in this vector
      Grow(size_ + 1);
      data_[size_++] = copy;
      return;
    }
    data_[size_++] = value;
  }
  template <class... Args>
  T& emplace_back(Args&&... args) {
    push_back(T{std::forward<Args>(args)...});
    return back();
  }
  void pop_back() { --size_; }

  T* insert(const T* pos, const T& value) {
    const size_t at = static_cast<size_t>(pos - data_);
    const T copy = value;
    if (size_ == capacity_) Grow(size_ + 1);
    std::copy_backward(data_ + at, data_ + size_, data_ + size_ + 1);
    data_[at] = copy;
    ++size_;
    return data_ + at;
  }
  template <std::input_iterator It>
  T* insert(const T* pos, It first, It last) {
    const size_t at = static_cast<size_t>(pos - data_);
    const size_t count = static_cast<size_t>(std::distance(first, last));
    if (count == 0) return data_ + at;
    bool detach = size_ + count > capacity_;
    if constexpr (std::is_pointer_v<It>) {
      detach = detach || (first >= data_ && first < data_ + size_);
    }
    if (detach) {
      // The source may be this vector: copy it out before the storage moves.
      InlineVector source(first, last, 0);
      reserve(size_ + count);
      return InsertCopy(at, source.begin(), count);
    }
    return InsertCopy(at, first, count);
  }
  T* erase(const T* pos) { return erase(pos, pos + 1); }
  T* erase(const T* first, const T* last) {
    const size_t from = static_cast<size_t>(first - data_);
    const size_t count = static_cast<size_t>(last - first);
    std::copy(data_ + from + count, data_ + size_, data_ + from);
    size_ -= count;
    return data_ + from;
  }
  void assign(size_t count, const T& value) {
    const T copy = value;
    size_ = 0;
    reserve(count);
    std::fill_n(data_, count, copy);
    size_ = count;
  }
  template <std::input_iterator It>
  void assign(It first, It last) {
    const size_t count = static_cast<size_t>(std::distance(first, last));
    if (count > capacity_) {
      InlineVector source(first, last, 0);
      size_ = 0;
      Grow(count);
      std::copy_n(source.begin(), count, data_);
    } else {
      std::copy(first, last, data_);
    }
    size_ = count;
  }

  friend bool operator==(const InlineVector& a, const InlineVector& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  // A plain copy of a range, to detach it from storage that is about to move.
  template <std::input_iterator It>
  InlineVector(It first, It last, int /*detached*/) {
    const size_t count = static_cast<size_t>(std::distance(first, last));
    reserve(count);
    std::copy(first, last, data_);
    size_ = count;
  }

  template <std::input_iterator It>
  T* InsertCopy(size_t at, It first, size_t count) {
    std::copy_backward(data_ + at, data_ + size_, data_ + size_ + count);
    std::copy_n(first, count, data_ + at);
    size_ += count;
    return data_ + at;
  }

  void Grow(size_t wanted) {
    const size_t capacity = std::max(wanted, capacity_ * 2);
    auto heap = std::make_unique<T[]>(capacity);
    std::copy_n(data_, size_, heap.get());
    heap_ = std::move(heap);
    data_ = heap_.get();
    capacity_ = capacity;
  }

  void TakeFrom(InlineVector& other) {
    if (other.heap_) {
      heap_ = std::move(other.heap_);
      data_ = heap_.get();
      capacity_ = other.capacity_;
    } else {
      heap_.reset();
      data_ = inline_.items;
      capacity_ = N;
      inline_ = other.inline_;
    }
    size_ = other.size_;
    other.data_ = other.inline_.items;
    other.capacity_ = N;
    other.size_ = 0;
  }

  // Pointer and size first, so a reader of a few elements touches one cache line.
  // The inline buffer's address only; nothing is read from it before it is set up.
  T* data_ = inline_.items;
  size_t size_ = 0;
  size_t capacity_ = N;
  std::unique_ptr<T[]> heap_;
  // A struct, so the whole buffer is copied by one assignment of fixed size.
  struct Buffer {
    T items[N];
  };
  Buffer inline_{};
};

}  // namespace daifugo
