/*
 * Supplies the value-to-name tables for the two item enums, so that code working with EnumNames
 * can translate between a value and its text.
 */
#include "game/items/item_type.h"

namespace bistro {

const std::vector<std::pair<ItemType, const char*>>& EnumNames<ItemType>::Table() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid.
  static const std::vector<std::pair<ItemType, const char*>> t = {
      {ItemType::Raw, "Raw"}, {ItemType::Cooked, "Cooked"}, {ItemType::Coin, "Coin"}};
  return t;
}

// Has one row for every FoodType value; a dish added to the enum needs its row here too, or it has
// no name.
const std::vector<std::pair<FoodType, const char*>>& EnumNames<FoodType>::Table() {
  static const std::vector<std::pair<FoodType, const char*>> t = {
      {FoodType::Burger, "Burger"},
      {FoodType::Fries, "Fries"},
      {FoodType::Pizza, "Pizza"},
      {FoodType::Hotdog, "Hotdog"},
      {FoodType::Slushie, "Slushie"},
      {FoodType::Donut, "Donut"},
      {FoodType::CoffeeCup, "CoffeeCup"},
      {FoodType::Cake, "Cake"},
      {FoodType::Pie, "Pie"},
      {FoodType::Lollipop, "Lollipop"},
      {FoodType::CandyCane, "CandyCane"},
      {FoodType::Nuggets, "Nuggets"},
      {FoodType::IceCreamCone, "IceCreamCone"},
      {FoodType::Fish, "Fish"},
      {FoodType::Crab, "Crab"},
      {FoodType::Taco, "Taco"},
      {FoodType::Burrito, "Burrito"},
      {FoodType::Spaghetti, "Spaghetti"},
      {FoodType::Steak, "Steak"},
      {FoodType::Croissant, "Croissant"},
      {FoodType::ChocolateCake, "ChocolateCake"},
  };
  return t;
}

}  // namespace bistro
