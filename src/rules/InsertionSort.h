// A stable insertion sort, the cheapest sort for the few items of a hand or a short meld
// list; equal items keep their order.
#pragma once

#include <cstddef>

namespace daifugo {

// Sorts items[0..count) so that no item comes after one it goes `before`.
template <class T, class Before>
void InsertionSort(T* items, size_t count, Before before) {
  for (size_t i = 1; i < count; ++i) {
    const T item = items[i];
    size_t hole = i;
    for (; hole > 0 && before(item, items[hole - 1]); --hole) items[hole] = items[hole - 1];
    items[hole] = item;
  }
}

}  // namespace daifugo
