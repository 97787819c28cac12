// Lockable: something a Lock releases (the chain across the exit doors).
#pragma once

#include "engine/core/component.h"

namespace bistro {

class Lockable : public Component {
 public:
  virtual void Unlock() = 0;

  template <class V>
  void Fields(V&) {}
};

}  // namespace bistro
