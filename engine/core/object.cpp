/*
 * Gives each Object a slot index and a generation, kept in one shared registry. Construction
 * reuses the last slot on the free list or appends one; destruction empties the slot and raises
 * its generation. Find compares generations, so a stale id yields nullptr even after its slot is
 * reused.
 */
#include "engine/core/object.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace bistro {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

struct Registry {
  std::vector<Slot> slots;
  std::vector<uint32_t> freeList;
  int live = 0;
};

Registry& Reg() {
  static Registry r;
  return r;
}

}  // namespace

Object::Object() {
  Registry& r = Reg();
  uint32_t index;
  if (!r.freeList.empty()) {
    index = r.freeList.back();
    r.freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(r.slots.size());
    r.slots.push_back({});
  }
  r.slots[index].object = this;
  id_ = {index, r.slots[index].generation};
  ++r.live;
}

Object::~Object() {
  Registry& r = Reg();
  Slot& s = r.slots[id_.index];
  s.object = nullptr;
  // Skips 0 on wraparound, since Find takes generation 0 as no object.
  if (++s.generation == 0) s.generation = 1;
  r.freeList.push_back(id_.index);
  --r.live;
}

Object* Object::Find(ObjectId id) {
  Registry& r = Reg();
  if (id.generation == 0 || id.index >= r.slots.size()) return nullptr;
  const Slot& s = r.slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}

int Object::LiveCount() { return Reg().live; }

void Object::RenumberFreeSlots() {
  std::vector<uint32_t>& free = Reg().freeList;
  // Free slots {2, 7, 4} become {7, 4, 2}, so index 2 is reused first.
  std::sort(free.begin(), free.end(), std::greater<uint32_t>());  // taken from the back
}

}  // namespace bistro
