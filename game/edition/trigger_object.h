// TriggerObject: tells its subscribers when another volume enters its trigger
// volume (its own transform and the other volume). Subscribers are dropped
// when it is disabled or destroyed.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

namespace bistro {

class Collider;

namespace Orvel {

class TriggerObject final : public Component {
  BISTRO_COMPONENT(TriggerObject)
 public:
  using Listener = std::function<void(Transform&, Collider&)>;

  template <class V>
  void Fields(V&) {}

  void Subscribe(Listener listener) { onTriggerEnter_.push_back(std::move(listener)); }
  int subscriberCount() const { return static_cast<int>(onTriggerEnter_.size()); }

  void OnTriggerEnter(Collider& other) override;
  void OnDisable() override { onTriggerEnter_.clear(); }
  void OnDestroy() override { onTriggerEnter_.clear(); }

 private:
  std::vector<Listener> onTriggerEnter_;
};

// CheckRewardButtonReady: keeps its own button at hand (for a readiness check).
class CheckRewardButtonReady final : public Component {
  BISTRO_COMPONENT(CheckRewardButtonReady)
 public:
  template <class V>
  void Fields(V&) {}
  void Awake() override;
  ui::Button* btn() const { return btn_.Get(); }

 private:
  Ref<ui::Button> btn_;
};

}  // namespace Orvel
}  // namespace bistro
