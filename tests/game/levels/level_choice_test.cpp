/*
 * Checks as a table how a level number picks a name: from the main list by index, past its end
 * from the looping list by remainder, and with nothing to loop the last main name.
 */
#include "game/levels/level_choice.h"

#include <gtest/gtest.h>

namespace bistro::testing {
namespace {

std::vector<std::string> Names(const std::string& prefix, int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

TEST(LevelChoiceTest, MainThenLoopingThenLastRepeats) {
  const auto main10 = Names("Main", 10), loop3 = Names("Loop", 3), none = std::vector<std::string>{};
  struct Case {
    // References, so the lists declared above must outlive the cases; no case copies a list.
    const std::vector<std::string>& main;
    const std::vector<std::string>& looping;
    int level;
    std::string expected;
  } cases[] = {
      {main10, loop3, 0, "Main0"},
      {main10, loop3, 9, "Main9"},
      {main10, loop3, 10, "Loop0"},
      {main10, loop3, 12, "Loop2"},
      {main10, loop3, 13, "Loop0"},
      {main10, loop3, 14, "Loop1"},  // (14 - 10) mod 3
      {main10, none, 10, "Main9"},   // nothing to loop: the last main level repeats
      {main10, none, 250, "Main9"},
      {none, loop3, 4, "Loop1"},
      {main10, loop3, -3, "Main0"},  // a damaged saved number plays the first level
      {none, none, 0, ""},
  };
  // The streamed sizes and level identify the failing row, since all rows share one assertion.
  for (const Case& c : cases)
    EXPECT_EQ(ChooseLevelName(c.main, c.looping, c.level), c.expected)
        << c.main.size() << " main, " << c.looping.size() << " looping, level " << c.level;
}

}  // namespace
}  // namespace bistro::testing
