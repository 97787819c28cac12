// FirstMinuteGuide: the arrow that walks a new player through the first loop
// until the tutorial takes its place. A fresh restaurant shows an empty floor
// and a few coins; the arrow points at each place in turn until what is to be
// done there is done:
//
//   Coins   the starting coins lie on the floor   -> none is left to pick up
//   Pad     the level's first unlock pad          -> it is paid
//   Truck   the truck's bay pile                  -> the cook carries raw food
//   Cooker  the cooker's raw pile, then its dish  -> the cook carries cooked food
//   Table   a table with guests (or the pad that  -> a table pays
//           opens the first table)
//
// The steps and their order are the scene's data (`steps`); a step already
// done is passed over at once. When the last step is done the guide saves
// `playerPref` = 1 and removes the arrow for good; a player who comes back with
// progress (a level past the first, or any pad of the level paid) never sees it.
//
// The arrow is a floor arrow (`arrowPrefab`). While the target shows on screen
// it lies just short of the target, pointing at it; while the target is off
// screen it lies at the screen edge on the line from the centre towards the
// target, pointing at it. Only the arrow object moves: the same happens with
// no window (the headless screen and the scene's camera).
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_json_fwd.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/render/camera.h"

namespace bistro {

class Transform;

enum class GuideStep : int32_t { Coins = 0, Pad = 1, Truck = 2, Cooker = 3, Table = 4 };

template <>
struct EnumNames<GuideStep> {
  static constexpr bool kDefined = true;
  static const std::vector<std::pair<GuideStep, const char*>>& Table();
};

class FirstMinuteGuide final : public Component {
  BISTRO_COMPONENT(FirstMinuteGuide)
 public:
  static constexpr const char* kDefaultPrefKey = "firstMinuteGuideDone";

  std::vector<GuideStep> steps{GuideStep::Coins, GuideStep::Pad, GuideStep::Truck, GuideStep::Cooker,
                               GuideStep::Table};
  Ref<GameObject> arrowPrefab;           // the floor arrow; its tip points along its forward axis
  std::string playerPref = kDefaultPrefKey;
  float arrowScale = 1.5f;
  float tipLength = 1.75f;               // from the arrow's root to its tip, unscaled
  float height = 0.1f;                   // above the floor
  float screenMargin = 0.1f;             // the arrow keeps this far inside every screen edge (viewport units)
  float bobDistance = 0.3f;              // it slides to and fro along its direction
  float bobSpeed = 6.0f;                 // radians per second

  template <class V>
  void Fields(V& v) {
    v("steps", steps);
    v("arrowPrefab", arrowPrefab, kTemplate);
    v("playerPref", playerPref);
    v("arrowScale", arrowScale, kNonNegative);
    v("tipLength", tipLength, kNonNegative);
    v("height", height);
    v("screenMargin", screenMargin, kNonNegative);
    v("bobDistance", bobDistance, kNonNegative);
    v("bobSpeed", bobSpeed, kNonNegative);
  }

  void Update() override;

  // The step the arrow shows now; past the end once done.
  int stepIndex() const { return stepIdx_; }
  bool done() const { return done_; }
  GuideStep currentStep() const { return steps[static_cast<size_t>(stepIdx_)]; }
  // The place the arrow points at, or null while none is to be found (the arrow hides).
  Transform* currentTarget() { return target_.Get(); }
  GameObject* arrow() { return arrow_.Get(); }

 private:
  // The level shows or hides its starting coins on its third frame: the guide looks after that.
  static constexpr int kSettleFrames = 3;
  int framesSeen_ = 0;
  bool begun_ = false;
  bool done_ = false;
  int stepIdx_ = 0;
  int tablesPaidAtStart_ = 0;
  Ref<GameObject> arrow_;
  Ref<Transform> target_;
  Ref<Camera> camera_;  // the main camera, looked up again when it goes

  void Begin();
  void Finish();
  bool StepDone(GuideStep step);
  Transform* FindTarget(GuideStep step);
  void PlaceArrow(const Vector3& target);
};

}  // namespace bistro
