// Ref<T>: a weak handle to a GameObject, a component or an interface that a
// component implements. It reads as none once its target is destroyed.
#pragma once

#include <type_traits>

#include "engine/core/object.h"

namespace bistro {

class RefBase {
 public:
  ObjectId id() const { return id_; }
  Object* object() const { return Object::Find(id_); }
  void Reset() { id_ = {}; }

 protected:
  ObjectId id_;
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Set(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) { Set(other.Get()); }

  // Stores the id without looking it up. When T derives from Object it must be the id of a T,
  // because Get then casts without a runtime check.
  static Ref FromId(ObjectId id) {
    Ref r;
    r.id_ = id;
    return r;
  }

  T* Get() const {
    Object* o = Object::Find(id_);
    if (!o) return nullptr;
    // An interface need not derive from Object, so dynamic_cast crosses over to it and gives null
    // if the object does not implement it.
    if constexpr (std::is_base_of_v<Object, T>)
      return static_cast<T*>(o);
    else
      return dynamic_cast<T*>(o);
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  // Compares live targets, so Refs to two different destroyed objects are equal.
  bool operator==(const Ref& other) const { return Get() == other.Get(); }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  void Set(T* target) {
    if (!target) {
      id_ = {};
    } else if constexpr (std::is_base_of_v<Object, T>) {
      id_ = target->id();
    } else {
      // A target that is not an Object has no id and is stored as none.
      const Object* o = dynamic_cast<const Object*>(target);
      id_ = o ? o->id() : ObjectId{};
    }
  }
};

}  // namespace bistro
