/*
 * Declares the command line with CLI11, which writes the values straight into the caller's
 * options, then checks the combinations that no single option can judge alone. The result is empty
 * when the program should go on, 0 after help and 2 for refused input. An empty data folder is
 * looked for twice: before parsing for the form with a bare equals sign, and after it for an empty
 * separate argument.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "app/parse_number.h"
#include "app/run_limits.h"
#include "game/levels/level_manager.h"

namespace bistro::app {
namespace {

// The option's text itself is read: CLI11's range check lets "nan" through and
// prints an unbounded side in full.
CLI::Validator GameSeconds() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        double s = 0;
        // An empty string tells CLI11 that the text is accepted; anything else is its error
        // message. So 1e3 passes as 1000, while nan, -1 and 5s are refused.
        if (ParseNumber(text, s) && s >= 0 && s <= kMaxRunSeconds) return {};
        return "a duration from 0 to " + MaxRunSecondsText() + ", not " + text;
      },
      "SECONDS");
}

CLI::Validator LevelNumber() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        std::int64_t n = 0;
        // Parsed as 64 bits although the option is an int, so the bound is tested on the full
        // number before anything is narrowed. 2.0 is refused, since an integer parse stops at the
        // dot.
        if (ParseNumber(text, n) && n >= 0 && n <= LevelManager::kMaxLevelNumber) return {};
        return "a level number from 0 to " + std::to_string(LevelManager::kMaxLevelNumber) + ", not " + text;
      },
      "LEVEL");
}

}  // namespace

// Options that are not given keep the value already in `o`, so the -1 defaults still mean "not
// given" to the code that reads them.
std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
  CLI::App cli{
      "Bistro, a 3D idle restaurant game. With no options it opens the game in a window. SIGTERM or Ctrl-C "
      "stops any run as a quit does (the progress is saved) with exit code 128 + the signal."};
  cli.add_flag("--headless", o.headless, "no window: a fixed frame step of 1/30 s, as fast as the machine runs");
  cli.add_option("--seconds", o.seconds, "game seconds to run (at most a year)")->check(GameSeconds());
  cli.add_option("--frames", o.frames, "frames to run (with --screenshot: the frame to capture)")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--seed", o.seed, "random seed (a run is repeatable for a seed)");
  // Kept because its count tells an empty folder that was given from an option left out; the
  // string is empty in both cases.
  CLI::Option* dataDir = cli.add_option(
      "--data-dir", o.dataDir, "folder of the saved state (one program at a time: exit code 3 when in use)");
  cli.add_option("--config", o.configFile, "settings file (bistro.json)");
  cli.add_option("--assets", o.assetDirs, "extra asset folder, searched before the built-in one (repeatable)")
      ->check(CLI::ExistingDirectory);
  cli.add_option("--summary-json", o.summaryJson, "write a summary of the run to this file");
  cli.add_option("--script", o.script,
                 "run a script of commands (see app/script_driver.h); touch points are screen pixels from the "
                 "top-left corner, y down")
      ->check(CLI::ExistingFile);
  cli.add_option("--screenshot", o.screenshot,
                 "write a PNG of the frame given by --frames (default 30); the frames before it run undrawn at full "
                 "speed (needs no display, not with --headless)");
  cli.add_option("--drawn-frames", o.drawnFrames,
                 "with --screenshot: draw this many frames, the captured one last, so that motion looks right "
                 "(default 12: the drawing smooths the characters' steps over a few frames)")
      ->check(CLI::PositiveNumber);
  cli.add_option("--scene", o.scene, "scene to start in");
  cli.add_option("--demo", o.demo, "an engine demo instead of the game: core or world")
      ->check(CLI::IsMember({"core", "world"}));
  cli.add_option("--log", o.logFile, "also write the log to this file");
  cli.add_flag("--reset", o.reset, "wipe the saved state (needs --yes)");
  cli.add_flag("--yes", o.yes, "confirm --reset");
  cli.add_flag("--bot", o.bot, "a built-in player plays");
  cli.add_option("--level", o.level, "play this level: saves it as the level number (0 is the first)")
      ->check(LevelNumber());
  // An empty folder is refused, never taken for the default one. "--data-dir=" is caught
  // before parsing, which would take the next argument for its folder.
  auto refuseEmptyDataDir = [] {
    std::fprintf(stderr, "bistro: --data-dir needs a folder (leave it out for the default one)\n");
    return 2;
  };
  // Only the bare form matches; with a folder after the equals sign the argument goes on to the
  // parser.
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "--data-dir=") return refuseEmptyDataDir();
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 prints the help or the error here and returns its own code, 0 for help. Its various
    // error codes are folded into 2.
    int code = cli.exit(e);
    return code == 0 ? 0 : 2;
  }
  if (dataDir->count() > 0 && o.dataDir.empty()) return refuseEmptyDataDir();
  if (o.headless && !o.screenshot.empty()) {
    std::fprintf(stderr,
                 "bistro: --screenshot draws the game and --headless draws nothing; leave out --headless "
                 "(a screenshot needs no display)\n");
    return 2;
  }
  if (o.reset && !o.yes) {
    std::fprintf(stderr, "bistro: --reset wipes the saved state; add --yes to confirm\n");
    return 2;
  }
  return std::nullopt;
}

}  // namespace bistro::app
