// A singly linked list of scene objects in file order, chained through each object's `next`:
// the list keeps the first and last object and the count, appends at the end and owns (deletes)
// every object in it. T must have a `T* next` member.
#pragma once
#include <cstdint>
#include <iterator>

template <typename T>
class ObjectList {
 public:
  ObjectList() = default;
  ObjectList(const ObjectList&) = delete;
  ObjectList& operator=(const ObjectList&) = delete;
  ~ObjectList() { Clear(); }

  // Takes ownership of object (next must be null) and returns it.
  T* Append(T* object) {
    if (last)
      last->next = object;
    else
      first = object;
    last = object;
    ++count;
    return object;
  }

  void Clear() {
    while (first) {
      T* next = first->next;
      delete first;
      first = next;
    }
    last = nullptr;
    count = 0;
  }

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = T*;
    using reference = T&;
    explicit Iterator(T* at) : at_(at) {}
    T& operator*() const { return *at_; }
    T* operator->() const { return at_; }
    Iterator& operator++() {
      at_ = at_->next;
      return *this;
    }
    bool operator==(const Iterator& other) const { return at_ == other.at_; }

   private:
    T* at_;
  };
  Iterator begin() const { return Iterator(first); }
  Iterator end() const { return Iterator(nullptr); }

  T* first = nullptr;
  T* last = nullptr;
  uint32_t count = 0;
};
