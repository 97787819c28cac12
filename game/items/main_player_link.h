// The main character component implements IMainPlayer: a carrier whose object
// has one is the character that the player steers.
#pragma once

namespace bistro {

class IMainPlayer {
 public:
  virtual ~IMainPlayer() = default;
};

}  // namespace bistro
