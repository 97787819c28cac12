// Characters without skeletons: how the Animator and BlendShapes states look.
//
// Each posed renderer gets an extra world transform, applied around its
// character (the Animator's or the BlendShapes' object):
//   - blend shape 0 (0..100) widens the body up to 1.5 times, as tall as before;
//   - moving (the object's own speed over the ground) bobs and waddles it, in
//     step with the Animator's playback clock (its speed, 0 freezes the pose);
//   - controller "Skates": a glide instead, leaning forward and swaying;
//   - the weight of any layer above the base one raises the arms forward
//     (children whose names begin with "Arm", turned about their own origin);
//   - the bool "Sit" seats it: the legs (children whose names begin with
//     "Leg") swing forward level with the hips, and it does not bob;
//   - an "Eat" trigger gives a short squash, a "Hold" trigger a small hop.
// No GL here: tests look at the transforms.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/math/math.h"

namespace bistro {
class MeshRenderer;
class World;
}  // namespace bistro

namespace bistro::render {

using PoseMap = std::unordered_map<const MeshRenderer*, Matrix4x4>;

class CharacterPoser {
 public:
  // Walking faster than this (metres per second) is a full stride.
  static constexpr float kFullStrideSpeed = 3.0f;
  static constexpr const char* kSitParameter = "Sit";

  // The poses of this frame (speeds are measured once per frame, however often this is called).
  void Pose(World& world, PoseMap& poses);

 private:
  struct Track {
    Vector3 last{0, 0, 0};
    int frame = -1;
    float speed = 0;
    bool seen = false;
  };
  std::unordered_map<uint64_t, Track> tracks_;
  int prunedAt_ = 0;
};

}  // namespace bistro::render
