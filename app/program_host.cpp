#include "app/program_host.h"

#include "engine/assets/asset_roots.h"
#include "engine/assets/scene_manager.h"
#include "engine/input/input_feed.h"

namespace bistro::app {

void ProgramHost::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) stepFrame_();
}

void ProgramHost::SetStick(float x, float y) { InputFeed::SetStick({x, y}); }

void ProgramHost::Touch(float x, float y, bool down) {
  if (down)
    InputFeed::SetTouch(true, {x, y});
  else
    InputFeed::SetTouch(false, {x, y});
}

bool ProgramHost::Tap(const std::string& path, std::string& why) {
  why = "no UI element at " + path + " (the UI is not part of this build yet)";
  return false;
}

bool ProgramHost::LoadScene(const std::string& name, std::string& why) {
  if (!AssetRoots::Resolve("scenes/" + name)) {
    why = "no scene named " + name;
    return false;
  }
  SceneManager::LoadScene(name);
  stepFrame_();  // the load happens at the start of the next frame
  return true;
}

bool ProgramHost::Screenshot(const std::string& file, std::string& why) {
  if (screenshot) return screenshot(file, why);
  why = "no window to take a screenshot of (run without --headless)";
  return false;
}

}  // namespace bistro::app
