#include "app/program_host.h"

#include "app/stop_signal.h"
#include "engine/core/application.h"
#include "engine/assets/asset_roots.h"
#include "engine/assets/scene_manager.h"
#include "engine/input/input_feed.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"

namespace bistro::app {

void ProgramHost::RunFrames(std::int64_t frames) {
  for (std::int64_t i = 0; i < frames && !StopRequested(); ++i) stepFrame_();
}

// The game asked to quit (the exit dialog) or a signal asked to stop.
bool ProgramHost::Stopping() const { return StopRequested() || Application::QuitRequested(); }

void ProgramHost::SetStick(float x, float y) { InputFeed::SetStick({x, y}); }

void ProgramHost::SetKey(const std::string& key, bool held) { InputFeed::SetKey(key, held); }

void ProgramHost::Touch(float x, float y, bool down) {
  if (down)
    InputFeed::SetTouch(true, {x, y});
  else
    InputFeed::SetTouch(false, {x, y});
}

bool ProgramHost::Tap(const std::string& path, std::string& why) {
  GameObject* target = FindByPath(session_.world(), path);
  if (!target || !target->activeInHierarchy()) {
    why = "no active object at " + path;
    return false;
  }
  auto* rect = target->GetComponent<ui::RectTransform>();
  if (!rect) {
    why = path + " is not a UI element (it has no RectTransform)";
    return false;
  }
  // The layout is brought up to date first, so that the rectangle read next fits the scene as it
  // is now.
  ui::LayoutUi(session_.world());
  const Vector2 at = rect->screenRect().center();
  // A person's tap: down for one frame, up the next, at the element's centre.
  InputFeed::SetTouch(true, at);
  stepFrame_();
  InputFeed::SetTouch(false, at);
  stepFrame_();
  return true;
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
  // The hook is the window's to set; RunHeadless leaves it empty, so a headless run gets the
  // message below.
  if (screenshot) return screenshot(file, why);
  why = "no window to take a screenshot of (run without --headless)";
  return false;
}

}  // namespace bistro::app
