// What the bot taps on the screen: the buttons of whatever panel asks for a
// choice (the town's play button, an offer popup, a completion panel). Each
// rule looks at the world and names the button a player would press now; the
// first rule that names one wins. A button is pressed as a person presses
// it: down one frame, up the next, at its centre (bot.h), then a pause, so a
// popup that is still sliding in is not pressed twice.
//
// A rule only names a button that takes presses now: active in the scene and,
// inside a popup, once the popup's slide has ended (popup_slide.h).
#pragma once

#include "engine/core/ref.h"

namespace bistro {
class World;
class GameObject;
}  // namespace bistro

namespace bistro::app {

// A rule that would watch a rewarded video presses the video button only where
// the popup shows it, and a popup shows it only while a video is ready.
struct BotTapContext {
  bool hasCook = false;  // a restaurant with the cook in it (not the town)
};

// The button to press now, or null.
GameObject* ChooseTap(World& world, const BotTapContext& context);

// Whether `button` takes a press now: active, and no popup above it is sliding or hidden.
bool Pressable(const GameObject& button);

}  // namespace bistro::app
