// Reference counting for the objects of the DirectDraw / Direct3D layer: the show releases what it
// created, and some owners release repeatedly while the returned count is above 1.
#pragma once
#include "platform/types/win_types.h"

class RefCounted {
 public:
  RefCounted() = default;
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;

  // Adds one reference; returns the new count.
  ULONG AddRef() { return ++references_; }
  // Drops one reference; deletes the object when none is left. Returns the new count (0: gone).
  ULONG Release() {
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~RefCounted() = default;

 private:
  ULONG references_ = 1;
};
