// What the animation control and the main character ask of the worn skin (a
// character model) until the skins are built: the skin component implements
// ISkin. The main character's built-in model (CookSkin) is one.
//
// Poses go through the animator's integer "State" (0 idle, 1 walk, 2 run,
// 3 skate) and its speed; without an animator they do nothing. The upper body
// uses the triggers "Hold" and "Eat" and layers 1 (normal) and 2 (action).
#pragma once

namespace bistro {

class Animator;

class ISkin {
 public:
  virtual ~ISkin() = default;
  virtual Animator* GetAnimator() const = 0;  // none: poses and layers do nothing
  virtual void Idle() = 0;                    // "State" 0, speed 1
  virtual void Walk(float speed) = 0;         // "State" 1, speed x 0.55
  virtual void Run(float speed) = 0;          // "State" 2, speed
  virtual void Skate(float speed) = 0;        // "State" 3, speed
  virtual void EnableRollerSkates() = 0;      // both skates shown
  virtual void DisableRollerSkates() = 0;
  virtual void SetRollerSkateLevel(int level) = 0;  // to both skates
  virtual void EnableMagnet() = 0;            // the magnet prop shown
  virtual void DisableMagnet() = 0;
};

}  // namespace bistro
