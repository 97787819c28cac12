// Component types by name, for the files that name them ("type": "Cooker").
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace bistro {

class ComponentRegistry {
 public:
  static ComponentRegistry& Global();

  template <class T>
  void Add() {
    factories_[T::kTypeName] = [] { return std::make_unique<T>(); };
  }
  // nullptr when no type has that name.
  std::unique_ptr<Component> Create(const std::string& typeName) const;
  bool Has(const std::string& typeName) const { return factories_.count(typeName) > 0; }
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, std::function<std::unique_ptr<Component>()>> factories_;
};

}  // namespace bistro
