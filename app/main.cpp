// bistro: the game's program. Until the window arrives it runs headless demos.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>

#include "app/demo.h"
#include "engine/assets/asset_roots.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"

int main(int argc, char** argv) {
  CLI::App cli{"Bistro, a 3D idle restaurant game"};
  bistro::app::DemoOptions options;
  std::string demo = "core";
  std::vector<std::string> assetDirs;
  std::string logFile;
  bool headless = false;
  cli.add_flag("--headless", headless, "run without a window (the only mode for now)");
  cli.add_option("--demo", demo, "which demo to run: core or world")->check(CLI::IsMember({"core", "world"}));
  cli.add_option("--seconds", options.seconds, "game time to run")->check(CLI::PositiveNumber);
  cli.add_option("--seed", options.seed, "random seed");
  cli.add_option("--assets", assetDirs, "extra asset folders, searched before the built-in assets/");
  cli.add_option("--log", logFile, "also write the log to this file");
  CLI11_PARSE(cli, argc, argv);

  for (const std::string& d : assetDirs) bistro::AssetRoots::AddExtra(d);
  if (!logFile.empty() && !bistro::Log::SetFile(logFile)) std::fprintf(stderr, "cannot open log file %s\n", logFile.c_str());
  // A broken asset stops the program with its message: never a crash, never a half-built level.
  bistro::Resources::SetFatalHandler([](const std::string& message) {
    std::fprintf(stderr, "bistro: broken asset:\n%s", message.c_str());
    std::exit(2);
  });

  if (demo == "world") return bistro::app::RunWorldDemo(options);
  return bistro::app::RunCoreDemo(options);
}
