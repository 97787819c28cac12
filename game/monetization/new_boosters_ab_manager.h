// NewBoostersABManager: the unlimited stack. EnableInfiniteStack(time) raises
// the cook's stack and both piles of every cooker of the level to 1000 for
// `time` seconds and then gives each its maxima back: the cook the maximum it
// had when the run was asked for, each cooker the pair saved when the run
// started (or after its last upgrade during the run, ReportUpgrade).
// A run asked for while one is under way lengthens it to the later end and
// keeps the maxima from before the first, so nothing is left at 1000.
// While it runs the stack counters show "无限".
#pragma once

#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "game/items/stack.h"
#include "game/kitchen/cooker.h"

namespace bistro {

class NewBoostersABManager final : public Component {
  BISTRO_COMPONENT(NewBoostersABManager)
 public:
  static inline Ref<NewBoostersABManager> Instance;
  BISTRO_STATIC_RESET(NewBoostersABManager::Instance, Scene);

  static constexpr int kUnlimited = 1000;
  static constexpr float kTestingTime = 300;

  bool Testing = false;  // an unlimited stack of kTestingTime from the start
  Ref<Stack> playerStack;
  int normalStack = 0;
  bool infiniteStackEnabled = false;
  std::vector<Ref<Cooker>> cookers;
  std::vector<std::pair<int, int>> cookersOriginalMax;  // raw, cooked

  template <class V>
  void Fields(V& v) {
    v("Testing", Testing);
    v("playerStack", playerStack);
    v("normalStack", normalStack);
    v("infiniteStackEnabled", infiniteStackEnabled);
  }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void EnableInfiniteStack(float time);
  void ReportUpgrade(Cooker& cooker);
  // The size `pile` goes back to when the running unlimited stack ends; its size now otherwise.
  int NormalMax(const Stack& pile) const;
  // True while an unlimited stack runs (the stack counters ask).
  static bool Enabled() {
    NewBoostersABManager* m = Instance.Get();
    return m && m->infiniteStackEnabled;
  }

 private:
  Routine InfiniteStack(float time);
  void Restore();
  double endTime_ = 0;  // game time the running unlimited stack ends
};

}  // namespace bistro
