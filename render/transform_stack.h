// A last-in-first-out stack of 4x4 matrices that saves transforms around a part or a local
// change: push a copy, read the top, pop it. Every user pops exactly what it pushed.
#pragma once
#include <cassert>
#include <vector>

#include "platform/types/d3d_types.h"

class TransformStack {
 public:
  void Push(const D3DMATRIX& m) { matrices_.push_back(m); }
  // The last pushed matrix. The stack must not be empty.
  D3DMATRIX& Top() {
    assert(!matrices_.empty());
    return matrices_.back();
  }
  void Pop() {
    assert(!matrices_.empty());
    matrices_.pop_back();
  }
  size_t Size() const { return matrices_.size(); }
  void Clear() { matrices_.clear(); }

 private:
  std::vector<D3DMATRIX> matrices_;
};
