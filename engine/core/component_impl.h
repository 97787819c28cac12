// Defines the members BISTRO_COMPONENT(Type) declares. Each component type's .cpp
// places BISTRO_COMPONENT_IMPL(Type) once, after the type is complete, naming the
// type as seen from where the macro stands (ui::Button inside namespace bistro,
// or bistro::ui::Button outside it). Only these files instantiate the field
// visitors for cloning, JSON reading and the JSON dump.
#pragma once

#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_json.h"
#include "engine/core/fields.h"

#define BISTRO_COMPONENT_IMPL(Type)                                                     \
  std::unique_ptr<::bistro::Component> Type::CloneEmpty() const {                       \
    return std::make_unique<Type>();                                                    \
  }                                                                                     \
  void Type::CopyFieldsTo(::bistro::Component& dst, const ::bistro::CloneMap& map) const { \
    thread_local std::vector<void*> dstFields;                                          \
    dstFields.clear();                                                                  \
    ::bistro::fields::FieldAddresses addresses(dstFields);                              \
    static_cast<Type&>(dst).Fields(addresses);                                          \
    ::bistro::fields::Copier copier(dstFields, map);                                    \
    const_cast<Type*>(this)->Fields(copier);                                            \
  }                                                                                     \
  void Type::ReadFields(::bistro::FieldReader& reader) { Fields(reader); }              \
  void Type::WriteFields(::bistro::FieldWriter& writer) const {                         \
    const_cast<Type*>(this)->Fields(writer);                                            \
  }                                                                                     \
  unsigned Type::FrameHooks() const { /* a subclass without its own macro: every call */ \
    if (typeid(*this) != typeid(Type)) return ::bistro::kAllFrameHooks;                 \
    return ::bistro::FrameHooksOf<decltype(&Type::FixedUpdate), decltype(&Type::Update), \
                                  decltype(&Type::LateUpdate), decltype(&Type::OnApplicationFocus)>(); \
  }                                                                                     \
  unsigned Type::TriggerHooks() const {                                                 \
    if (typeid(*this) != typeid(Type)) return ::bistro::kAllTriggerHooks;               \
    return ::bistro::TriggerHooksOf<decltype(&Type::OnTriggerEnter), decltype(&Type::OnTriggerStay), \
                                    decltype(&Type::OnTriggerExit)>();                  \
  }
