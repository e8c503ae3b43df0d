#pragma once
// Bytes the C heap has handed out, big blocks included (glibc maps those on their own
// and leaves them out of its heap figure), and the plans' own mapped line tables.

#include <malloc.h>

#include <cstddef>

#include "plan_objects/PropertyLineTable.h"

inline size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd + molvex::TPropertyLineBlock::MappedBytes();
}
