// What a carrier asks of the character's animation control: the arms switch
// between carrying and free. The animation control implements this; a
// carrier without one keeps no pose.
#pragma once

namespace bistro {

class IHumanoidAnimationControl {
 public:
  virtual ~IHumanoidAnimationControl() = default;
  virtual void Hold() = 0;
  virtual void StopUpperBodyAction() = 0;
};

}  // namespace bistro
