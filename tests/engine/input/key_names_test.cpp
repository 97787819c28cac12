/*
 * Checks that a key name in any accepted case or alias maps to one canonical spelling, and that
 * other text gives no value.
 */
#include "engine/input/key_names.h"

#include <gtest/gtest.h>

namespace bistro {
namespace {

TEST(KeyNamesTest, NamesAreCanonicalisedAndUnknownOnesRefused) {
  const std::pair<const char*, const char*> known[] = {
      {"Escape", "Escape"}, {"escape", "Escape"}, {"Esc", "Escape"},       {"t", "T"},
      {"W", "W"},           {"up", "UpArrow"},    {"RightArrow", "RightArrow"}, {"Enter", "Return"},
      {"5", "Alpha5"},      {"f12", "F12"},       {"space", "Space"}};
  for (auto& [name, canonical] : known) {
    auto got = CanonicalKeyName(name);
    ASSERT_TRUE(got.has_value()) << name;
    EXPECT_EQ(*got, canonical) << name;
  }
  // Near misses count as unknown: typos, doubled letters and inner spaces are not repaired.
  for (const char* bad : {"", "Escpae", "F13", "WW", "Up Arrow"}) EXPECT_FALSE(CanonicalKeyName(bad)) << bad;
}

}  // namespace
}  // namespace bistro
