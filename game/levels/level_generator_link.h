// The level generator as the level manager calls it until it is built: the
// generator component implements ILevelGenerator. A level manager without one
// builds its levels from the template lists only.
#pragma once

namespace bistro {

class GameObject;

class ILevelGenerator {
 public:
  virtual ~ILevelGenerator() = default;
  // The new level object, assembled and set up; null when it cannot be made.
  virtual GameObject* GenRandom() = 0;
  // Forgets the stored level, so the next generated one is fresh.
  virtual void ClearLevel() = 0;
};

}  // namespace bistro
