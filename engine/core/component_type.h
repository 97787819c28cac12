// Lookups of components by type without a dynamic_cast per component looked at.
//
// Every concrete component type gets a small number of its own the first time it is
// asked (ComponentTypeId, from its type_info); whether that type is a T is worked out
// once, by dynamic_cast, and kept in a table per T. A component is then a T or not by
// one table read; a T derived from Component is reached by static_cast, an interface
// (a T beside Component) by the dynamic_cast that crosses over.
#pragma once

#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace bistro {

class Component;

// The number of this exact type: the same type, the same number, for the whole program.
int ComponentTypeId(const std::type_info& type);

namespace component_type {
// Per T, indexed by type number: 0 not known yet, 1 is a T, -1 is not.
template <class T>
inline std::vector<signed char> isA;
}  // namespace component_type

}  // namespace bistro
