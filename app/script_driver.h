// The script driver: a line-based script for tests and QA, headless or windowed.
//
//   frames N | seconds S              run the game (at most a year of game time a line)
//   stick X Y                         hold the movement input (-1..1) until changed
//   touch X Y | drag X Y | release    the primary touch, in screen pixels from the top-left corner, y down
//                                     (the headless screen is 1080 x 1920); release lifts it at the
//                                     bottom-left corner
//   tap PATH                          press and release on the UI element at that object path
//   key NAME down|up                  hold or release a keyboard key ("Escape", "T", ...)
//   pref set KEY int|float|string V   write a saved value
//   pref get KEY                      prints "KEY = VALUE" or "KEY = (none)"
//   pref expect KEY OP V              like expect, on a saved value (a missing key fails)
//   expect PATH COMPONENT.FIELD OP V  OP: == != < <= > >=; reads fields through the field list
//                                     (COMPONENT.FIELD.x / .2 / .key reach into a value)
//   dump PATH                         JSON of an object's components and fields
//   scene NAME | screenshot FILE | quit
//   ad open NAME | ad close NAME      asks the distribution SDK for an advert ("gift_mfzs", "level_win",
//                                     "banner") or closes a piece; a video's result goes to the log
//   ad page privacy|agreement|more    opens the SDK's policy page (or its more-games page)
//   reward PLACEMENT bonus|plain [EXTRA]  the reward popup after a rewarded video of PLACEMENT
//                                     (+ EXTRA), with or without the channel's bonus
//   video PLACEMENT rewarded|unrewarded [EXTRA]  asks the bridge for a rewarded video as a reward
//                                     button does, runs the game until it is answered (at most ten
//                                     game minutes) and checks the answer like an expect
//
// Numbers are plain decimals ("12", "-0.5", "1e3"). Blank lines and lines starting
// with # are skipped. An unknown command, a wrong count of arguments or a bad one
// stops the script with its line number (exit 2). A failed expect prints the line,
// the expected and the actual value, then the tally, and exits 1.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "engine/core/field_json_fwd.h"

namespace bistro {
class World;
class GameObject;
}

namespace bistro::app {

// What the driver needs of the running program.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  virtual World& world() = 0;
  virtual float frameStep() const = 0;
  virtual void RunFrames(std::int64_t frames) = 0;
  virtual void SetStick(float x, float y) = 0;
  virtual void Touch(float x, float y, bool down) = 0;  // down = false: release
  // `key` is a canonical key name.
  virtual void SetKey(const std::string& key, bool held) = 0;
  // Presses and releases on the UI element at `path`; false with a reason when there is none.
  virtual bool Tap(const std::string& path, std::string& why) = 0;
  virtual bool LoadScene(const std::string& name, std::string& why) = 0;
  virtual bool Screenshot(const std::string& file, std::string& why) = 0;
  // True once the program was asked to stop: the script ends after the current line.
  virtual bool Stopping() const { return false; }
};

struct ScriptResult {
  int passed = 0;
  int failed = 0;
  int exitCode = 0;  // 0 done, 1 a failed expect, 2 a broken script
  bool quit = false;
};

ScriptResult RunScript(std::istream& script, const std::string& fileName, ScriptHost& host, std::ostream& out);

// The object at a path from a root, inactive objects included ("Level/Kitchen/Cooker1").
GameObject* FindByPath(World& world, const std::string& path);
// Every component of the object as {"Type": {fields...}}, with the object's own values under "GameObject".
Json DumpObject(const GameObject& object);

}  // namespace bistro::app
