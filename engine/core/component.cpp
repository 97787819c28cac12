// Component's own methods: enabling, and its delayed calls and routines, which the
// world's schedulers run.
#include "engine/core/component.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace bistro {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
// Goes through the owning object, so it may be called only while gameObject_ is set.
World& Component::world() const { return gameObject_->world(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is already stored at this point, so a template or a component without an object keeps
  // its setting while no world hears of it.
  if (!gameObject_ || gameObject_->isTemplate_ || destroyed_) return;
  World& w = *gameObject_->world_;
  if (enabled && gameObject_->activeInHierarchy_) {
    // Awaken goes first, so a component that is enabled late is awakened before it is enabled. On
    // an inactive object neither call is made and only the flag changes.
    w.Awaken(this);
    w.EnableComponent(this);
  } else if (!enabled) {
    w.DisableComponent(this);
  }
}

void Component::ScheduleInvoke(const std::string& name, double delay, double rate, std::function<void()> fn) {
  if (destroyed_ || !gameObject_ || gameObject_->isTemplate()) return;
  // The due time is absolute, and a negative delay counts as 0: a delay of -2 asked for at time 10
  // is due at 10, not 8. The id and name together are the key that CancelInvoke and IsInvoking
  // look up.
  world().invokes_.Schedule(id(), name, Time::timeAsDouble + std::max(0.0, delay), rate, std::move(fn));
}
void Component::CancelInvoke(const std::string& name) { world().invokes_.Cancel(id(), name); }
void Component::CancelInvoke() { world().invokes_.CancelAll(id()); }
bool Component::IsInvoking(const std::string& name) const { return world().invokes_.IsPending(id(), name); }
bool Component::IsInvoking() const { return world().invokes_.IsPending(id()); }

void Component::StartCoroutine(const std::string& name, Routine routine) {
  // As in the engine this mirrors: an inactive object cannot start a routine.
  if (destroyed_ || !gameObject_ || !gameObject_->activeInHierarchy()) {
    Log::Warn("StartCoroutine(\"" + name + "\") on an inactive object is ignored");
    return;
  }
  world().routines_.Start(id(), name, std::move(routine));
}
void Component::StopCoroutine(const std::string& name) { world().routines_.Stop(id(), name); }
void Component::StopAllCoroutines() { world().routines_.StopAll(id()); }

}  // namespace bistro
