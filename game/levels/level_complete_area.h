// LevelCompleteArea: the level's exit, a pair of doors chained shut with the
// exit pad in front (the level registry holds it as levelCompleteArea). At its
// creation the pad is disarmed: only an UnlockEnabler (inside something the
// player buys late) arms it. Once completeLevel (the pad's guarded object)
// shows, the doors open and the completion panel of the scene opens.
//
// OpenDoors runs once per scene: confetti, the chain falls away, the exit's
// counters hide and the doors swing out.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/ui/text.h"
#include "game/customers/table_link.h"
#include "game/economy/chain.h"
#include "game/economy/unlock_area.h"

namespace bistro {

class LevelCompleteUnlockArea;

class LevelCompleteArea final : public Component {
  BISTRO_COMPONENT(LevelCompleteArea)
 public:
  static constexpr float kDoorAngle = 125;
  static constexpr float kDoorSeconds = 1.5f;
  static constexpr float kConfettiScale = 1.2f;
  static inline const Vector3 kConfettiOffset{2, 0, 2};

  Ref<Transform> leftDoor;
  Ref<Transform> rightDoor;
  Ref<ui::Text> tablesCountText;
  Ref<GameObject> tablesCountCanvas;
  Ref<GameObject> starsCanvas;
  Ref<Chain> chain;
  std::vector<Ref<ITable>> tables;
  bool doorsOpened = false;
  Ref<GameObject> completeLevel;  // while it is active, the doors open
  Ref<UnlockArea> unlockArea;     // the exit pad
  Ref<Transform> arrowPos;        // where hint arrows point

  template <class V>
  void Fields(V& v) {
    v("leftDoor", leftDoor);
    v("rightDoor", rightDoor);
    v("tablesCountText", tablesCountText);
    v("tablesCountCanvas", tablesCountCanvas);
    v("starsCanvas", starsCanvas);
    v("chain", chain);
    v("tables", tables);
    v("doorsOpened", doorsOpened);
    v("completeLevel", completeLevel);
    v("unlockArea", unlockArea);
    v("arrowPos", arrowPos);
  }

  void Awake() override;
  // An exit that asks for no stars hides its star counter.
  void Start() override;
  void Update() override;

  void OpenDoors();
  // "open/listed" for the tables in the list.
  void UpdateTableCount();
  // The exit pad when it is the exit's kind, else none.
  LevelCompleteUnlockArea* levelCompleteUnlockArea() const;

 private:
  bool panelOpened_ = false;
};

}  // namespace bistro
