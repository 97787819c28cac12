// Checks shared by the tests of shipped templates: load one and say why it
// failed, and whether a sprite name is in the shipped sprite sheet.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/assets/asset_roots.h"
#include "engine/assets/resources.h"
#include "engine/ui/sprite_registry.h"

namespace bistro::testing {

// The template `name`, or null with the first load error as the test failure.
inline GameObject* LoadShipped(const std::string& name) {
  GameObject* g = Resources::Load(name);
  EXPECT_NE(g, nullptr) << name << ": "
                        << (Resources::LastErrors().empty() ? std::string() : Resources::LastErrors()[0]);
  return g;
}

inline bool InShippedSpriteSheet(const std::string& name) {
  static ui::SpriteRegistry sheet = [] {
    ui::SpriteRegistry s;
    if (auto path = AssetRoots::Resolve("sprites")) s.LoadFile(*path);
    return s;
  }();
  return sheet.Has(name);
}

}  // namespace bistro::testing
