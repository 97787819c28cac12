// Every scene object and component is an Object with a generational id.
//
// The registry is a flat slot table: an id is (slot index, generation). When
// an object dies its slot's generation moves on, so old ids read as none.
// Freed slots are taken again last freed first; when a world ends they are put
// back in index order, so the next world's objects get the same slots (and so
// the same order by id) as in a process that ran nothing before it.
// Ref<T> is built on this; nothing in a component holds a raw pointer to
// another object.
#pragma once

#include <cstdint>

namespace bistro {

struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 is never a live generation
  bool IsNone() const { return generation == 0; }
  friend bool operator==(const ObjectId&, const ObjectId&) = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }

  // The live object with this id, or nullptr.
  static Object* Find(ObjectId id);
  static int LiveCount();
  // Orders the free slots so that the next objects take them lowest first, as a
  // process that never made an object would number them.
  static void RenumberFreeSlots();

 private:
  ObjectId id_;
};

}  // namespace bistro
