// bistro: the game's program.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/demo.h"
#include "app/headless.h"
#include "app/options.h"
#include "app/session.h"
#include "app/stop_signal.h"
#include "app/windowed.h"
#include "engine/assets/asset_roots.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/store/folder_lock.h"
#include "engine/store/prefs_store.h"

namespace {

constexpr int kExitDataFolderInUse = 3;

}  // namespace

int main(int argc, char** argv) {
  using namespace bistro;
  app::Options options;
  if (auto code = app::ParseOptions(argc, argv, options)) return *code;

  for (const std::string& d : options.assetDirs) AssetRoots::AddExtra(d);
  if (!options.logFile.empty() && !Log::SetFile(options.logFile))
    std::fprintf(stderr, "bistro: cannot open the log file %s\n", options.logFile.c_str());
  // A broken asset stops the program with its message: never a crash, never a half-built level.
  Resources::SetFatalHandler([](const std::string& message) {
    std::fprintf(stderr, "bistro: broken asset:\n%s", message.c_str());
    std::fflush(stderr);
    std::_Exit(2);
  });

  if (!options.demo.empty()) {
    app::DemoOptions demo;
    demo.seed = options.seed;
    if (options.seconds >= 0) demo.seconds = static_cast<float>(options.seconds);
    return options.demo == "world" ? app::RunWorldDemo(demo) : app::RunCoreDemo(demo);
  }

  // One program per data folder: a second one on it would fight the first over the save.
  // Held until the program ends (declared before the session, so released after it).
  FolderLock folderLock;
  {
    std::filesystem::path folder = std::filesystem::path(DefaultPrefsPath(options.dataDir)).parent_path();
    if (folder.empty()) folder = ".";
    std::string why;
    switch (folderLock.Acquire(folder.string(), &why)) {
      case FolderLock::Result::kHeld:
        break;
      case FolderLock::Result::kInUse:
        std::fprintf(stderr, "bistro: %s\n", why.c_str());
        return kExitDataFolderInUse;
      case FolderLock::Result::kUnavailable:
        Log::Warn("cannot lock the data folder (" + why + "); another copy of the game could open it too");
        break;
    }
  }

  // Before the window: SDL keeps a handler it finds.
  app::InstallStopSignals();
  app::Session session(options);
  std::string why;
  if (!session.Start(why)) {
    std::fprintf(stderr, "bistro: %s\n", why.c_str());
    return 2;
  }
  int code = 0;
#ifdef BISTRO_HAS_WINDOW
  std::optional<int> windowed = options.headless ? std::nullopt : app::RunWindowed(session);
  if (!windowed) session.RunningHeadless();
  code = windowed ? *windowed : app::RunHeadless(session);
#else
  if (!options.headless) std::printf("bistro: this build has no window; running headless\n");
  session.RunningHeadless();
  code = app::RunHeadless(session);
#endif
  // A stop from outside ends as a quit does (the summary is written, the session saves as it
  // closes) and says so in its exit code.
  if (app::StopRequested()) {
    std::fprintf(stderr, "bistro: stopped by signal %d; progress saved\n", app::StopSignal());
    session.Shutdown();
    return app::StoppedExitCode();
  }
  return code;
}
