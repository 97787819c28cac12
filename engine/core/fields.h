// The field visitor. Every component lists its fields once:
//
//   template <class V> void Fields(V& v) { Base::Fields(v); v("pickupDelay", pickupDelay); }
//
// and BISTRO_COMPONENT(Type) turns that one list into cloning (with references
// into the copied tree remapped to the copies), JSON loading and the JSON
// state dump. No field is listed anywhere else. A cost, count, size or delay
// that means nothing below zero says so where it is listed,
// v("cost", cost, kNonNegative): loading refuses a negative value (every
// element of a list or vector), the other visitors see a plain field.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.h"

namespace bistro {

// Originals to copies, filled while a tree is cloned.
class CloneMap {
 public:
  void Add(const Object* original, Object* copy) { map_[original->id().index] = {original->id(), copy}; }
  // The copy of the object with this id, or nullptr when it is outside the copied tree.
  Object* CopyOf(ObjectId id) const {
    auto it = map_.find(id.index);
    return it != map_.end() && it->second.original == id ? it->second.copy : nullptr;
  }

 private:
  struct Entry {
    ObjectId original;
    Object* copy;
  };
  std::unordered_map<uint32_t, Entry> map_;
};

enum class FieldMark { NonNegative, Template };
inline constexpr FieldMark kNonNegative = FieldMark::NonNegative;
// A reference that holds a template ("prefab:Name"), not an object of the file.
inline constexpr FieldMark kTemplate = FieldMark::Template;

namespace fields {

template <class F>
struct Remapper {
  static F Copy(const F& v, const CloneMap&) { return v; }
};
template <class T>
struct Remapper<Ref<T>> {
  static Ref<T> Copy(const Ref<T>& r, const CloneMap& map) {
    Object* copy = map.CopyOf(r.id());
    return copy ? Ref<T>::FromId(copy->id()) : r;
  }
};
template <class E, class A>
struct Remapper<std::vector<E, A>> {
  static std::vector<E, A> Copy(const std::vector<E, A>& v, const CloneMap& map) {
    std::vector<E, A> out;
    out.reserve(v.size());
    for (const E& e : v) out.push_back(Remapper<E>::Copy(e, map));
    return out;
  }
};
template <class E, std::size_t N>
struct Remapper<std::array<E, N>> {
  static std::array<E, N> Copy(const std::array<E, N>& v, const CloneMap& map) {
    std::array<E, N> out;
    for (std::size_t i = 0; i < N; ++i) out[i] = Remapper<E>::Copy(v[i], map);
    return out;
  }
};

// Collects the addresses of an object's fields in the order its Fields() lists them.
class FieldAddresses {
 public:
  explicit FieldAddresses(std::vector<void*>& out) : out_(out) {}
  template <class F>
  void operator()(const char*, F& field) {
    out_.push_back(&field);
  }
  template <class F>
  void operator()(const char* name, F& field, FieldMark) {
    (*this)(name, field);
  }

 private:
  std::vector<void*>& out_;
};

// Copies each field of an object into the same field of another of the same
// dynamic type. The copy's field addresses are gathered first by visiting the
// copy itself (FieldAddresses); the original's visit then pairs each of its
// fields with the one at the same place in that list. Both visits run the same
// Fields() of the same type, so the n-th field is the same member in both.
class Copier {
 public:
  Copier(const std::vector<void*>& dstFields, const CloneMap& map) : dst_(dstFields), map_(map) {}
  template <class F>
  void operator()(const char*, F& srcField) {
    if (next_ >= dst_.size()) return;  // never: the same Fields() on both sides
    F& dstField = *static_cast<F*>(dst_[next_++]);
    dstField = Remapper<F>::Copy(srcField, map_);
  }
  template <class F>
  void operator()(const char* name, F& srcField, FieldMark) {
    (*this)(name, srcField);
  }

 private:
  const std::vector<void*>& dst_;
  const CloneMap& map_;
  std::size_t next_ = 0;
};

}  // namespace fields
}  // namespace bistro
