// A world system is an engine service that the frame loop calls at fixed
// points (physics, input, tweens, drawing, the store commit).
#pragma once

namespace bistro {

class Component;
class GameObject;
class World;

enum class FramePhase {
  SceneLoad,      // 1. a pending scene load happens
  PhysicsStep,    // 2. after FixedUpdate, once per physics step: step the bodies, send trigger calls
  Input,          // 3. input is sampled
  Tweens,         // 7. tweens advance
  Draw,           // 9. drawing (window only)
  EndOfFrame,     // 10. after deferred destroys: commit the store
};

class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void OnPhase(FramePhase, World&) {}
  // Called before the object's components are destroyed.
  virtual void OnObjectDestroyed(GameObject&) {}
  // Called when a component joins the live world (added to a live object, or copied in with
  // its object), before its Awake; never for templates or a Transform.
  virtual void OnComponentAdded(Component&) {}
  // Called when a component is destroyed on its own (not with its object), before it is freed.
  virtual void OnComponentRemoved(Component&) {}
  // Systems run in ascending priority within a phase.
  virtual int Priority() const { return 0; }
};

}  // namespace bistro
