/*
 * Feeds command lines to the option parser and checks which values of --seconds and --level it
 * takes and how it words a refusal. Both tests go through one helper, which builds an argv,
 * captures what is printed and folds the optional exit code into a single int. Accepted lines are
 * judged by the fields of Options, refused ones by exit code 2 and the text on stderr.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bistro::testing {
namespace {

// Parses `args` after the program's name; the exit code to stop with, or -1 to run.
int Parse(std::vector<std::string> args, app::Options& o, std::string* errors = nullptr) {
  args.insert(args.begin(), "bistro");
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so args must not change again before parsing is
  // done.
  for (std::string& a : args) argv.push_back(a.data());
  ::testing::internal::CaptureStderr();
  ::testing::internal::CaptureStdout();
  const auto code = app::ParseOptions(static_cast<int>(argv.size()), argv.data(), o);
  ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  if (errors) *errors = err;
  // 0 would be a legitimate exit code, so "go on and run" needs a value outside that range.
  return code ? *code : -1;
}

TEST(OptionsTest, SecondsAndLevelWithinTheirBoundsAreTaken) {
  struct Case {
    std::vector<std::string> args;
    double seconds;
    int level;
  } cases[] = {
      {{"--seconds", "900", "--level", "1"}, 900, 1},
      {{"--seconds", "0.5"}, 0.5, -1},
      {{"--seconds", "31536000", "--level", "9999"}, 31536000, 9999},
      {{"--seconds", "0", "--level", "0"}, 0, 0},
  };
  for (const Case& c : cases) {
    app::Options o;
    EXPECT_EQ(Parse(c.args, o), -1) << c.args[1];
    EXPECT_DOUBLE_EQ(o.seconds, c.seconds) << c.args[1];
    // The case without --level expects -1, which keeps "no level given" apart from level 0.
    EXPECT_EQ(o.level, c.level) << c.args[1];
  }
}

TEST(OptionsTest, SecondsAndLevelOutsideTheirBoundsAreRefusedWithTheBound) {
  const std::string year = "a duration from 0 to 31536000 seconds (a year of game time), not ";
  const std::string levels = "a level number from 0 to 9999, not ";
  // 31536001 and 10000 are one past their bounds; 1e400 overflows a double and 99999999999 a
  // 32-bit int.
  const std::pair<std::string, std::string> cases[] = {
      {"--seconds", "nan"},   {"--seconds", "inf"},      {"--seconds", "-inf"},     {"--seconds", "1e9"},
      {"--seconds", "1e30"},  {"--seconds", "2e8"},      {"--seconds", "-1"},       {"--seconds", "31536001"},
      {"--seconds", "0x10"},  {"--seconds", "ten"},      {"--seconds", "1e400"},    {"--level", "2147483647"},
      {"--level", "10000"},   {"--level", "-1"},         {"--level", "99999999999"}, {"--level", "1.5"},
      {"--level", "+3"},
  };
  for (const auto& [option, value] : cases) {
    app::Options o;
    std::string errors;
    EXPECT_EQ(Parse({option, value}, o, &errors), 2) << option << " " << value;
    const std::string bound = option == "--seconds" ? year : levels;
    // For --level 10000 the text looked for is "--level: a level number from 0 to 9999, not
    // 10000".
    EXPECT_NE(errors.find(option + ": " + bound + value), std::string::npos) << option << " " << value << ": " << errors;
  }
}

}  // namespace
}  // namespace bistro::testing
