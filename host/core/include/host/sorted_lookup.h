#pragma once

#include <algorithm>
#include <vector>

namespace host {

// Looks keys up in a sorted list. Keys asked for in rising order (a step's contact pairs, as a
// backend lists them) cost a step along the list each rather than a search; any other key is
// searched for.
template <class Key>
class SortedLookup {
 public:
  explicit SortedLookup(const std::vector<Key>& sorted) : list_(sorted), at_(sorted.begin()) {}

  bool Contains(const Key& key) {
    if (at_ != list_.begin() && !(*(at_ - 1) < key))
      return std::binary_search(list_.begin(), list_.end(), key);
    while (at_ != list_.end() && *at_ < key) ++at_;
    return at_ != list_.end() && *at_ == key;
  }

 private:
  const std::vector<Key>& list_;
  typename std::vector<Key>::const_iterator at_;  // everything before it is below the last key
};

}  // namespace host
