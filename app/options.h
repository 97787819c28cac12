// The bistro program's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bistro::app {

struct Options {
  bool headless = false;
  double seconds = -1;  // game time to run, at most kMaxRunSeconds; below 0: not given (headless default 10 s)
  int frames = -1;     // below 0: not given
  unsigned seed = 1;
  std::string dataDir;           // empty: $XDG_DATA_HOME/bistro
  std::string configFile;        // empty: $XDG_CONFIG_HOME/bistro/bistro.json
  std::vector<std::string> assetDirs;
  std::string summaryJson;
  std::string script;
  std::string screenshot;
  int drawnFrames = 12;          // with --screenshot: the frames drawn, the captured one last
  std::string scene;             // empty: the game's first scene
  std::string demo;              // "core" or "world": the engine demos
  std::string logFile;
  bool reset = false;
  bool yes = false;
  bool bot = false;
  int level = -1;                // 0..LevelManager::kMaxLevelNumber: saved as the level number before the first scene
};

// Parses argv. On --help or a bad option, prints and returns the exit code to stop with.
std::optional<int> ParseOptions(int argc, char** argv, Options& out);

}  // namespace bistro::app
