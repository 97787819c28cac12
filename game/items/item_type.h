// The kinds of carried items: what a pile holds (raw food, cooked food and
// drinks, coin pieces) and which dish or drink an item is.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/field_json_fwd.h"

namespace bistro {

// Drinks travel as Cooked items: tables take only cooked ones.
enum class ItemType : int32_t { Raw = 0, Cooked = 1, Coin = 2 };

enum class FoodType : int32_t {
  Burger = 0,
  Fries = 1,
  Pizza = 2,
  Hotdog = 3,
  Slushie = 4,
  Donut = 5,
  CoffeeCup = 6,
  Cake = 7,
  Pie = 8,
  Lollipop = 9,
  CandyCane = 10,
  Nuggets = 11,
  IceCreamCone = 12,
  Fish = 13,
  Crab = 14,
  Taco = 15,
  Burrito = 16,
  Spaghetti = 17,
  Steak = 18,
  Croissant = 19,
  ChocolateCake = 20,
};

template <>
struct EnumNames<ItemType> {
  static constexpr bool kDefined = true;
  static const std::vector<std::pair<ItemType, const char*>>& Table();
};

template <>
struct EnumNames<FoodType> {
  static constexpr bool kDefined = true;
  static const std::vector<std::pair<FoodType, const char*>>& Table();
};

}  // namespace bistro
