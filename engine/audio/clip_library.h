// ClipLibrary: the game's sounds by name, synthesized when the library is made,
// so that no sound file is needed.
//
// Built in: "pickup", "drop", "coin_collect", "spend_coin", "unlock",
// "level_complete", "button", "error" (short effects that start and end at
// silence) and "background" (a gentle 7.2 s waltz whose end runs seamlessly
// into its start, for looping).
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace bistro {

class ClipLibrary {
 public:
  // With `builtIns` false the library starts empty (tests add their own clips).
  explicit ClipLibrary(bool builtIns = true);

  // The clip named `name`, or nullptr with one warning per unknown name.
  std::shared_ptr<const AudioClip> Find(std::string_view name) const;
  bool Contains(std::string_view name) const;
  // Adds or replaces the clip of that name; a clip without a name is refused with an error.
  void Add(AudioClip clip);
  std::vector<std::string> Names() const;

  static const std::vector<std::string>& BuiltInNames();
  // One built-in clip, synthesized afresh; an empty clip for any other name.
  static AudioClip Synthesize(std::string_view name);

 private:
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace bistro
