/*
 * Works out procedural character motion as one world-space matrix per moved MeshRenderer: widening
 * by blend shape, raised arms, seated legs and whole-body sway, bob or squash. Pose rebuilds the
 * map on each call, and each effect is multiplied on the left of what is there, so the order of
 * the steps matters: limbs turn first and the body's motion then carries them along. Only the
 * smoothed speeds in tracks_ last from call to call.
 */
#include "engine/render/character_pose.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/animator.h"
#include "engine/anim/blend_shapes.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_components.h"

namespace bistro::render {

namespace {

// The generation fills the upper half, so an object that reuses an index under a new generation
// starts a fresh track instead of inheriting a speed.
uint64_t Key(ObjectId id) { return (static_cast<uint64_t>(id.generation) << 32) | id.index; }

bool StartsWithArm(const std::string& name) {
  // The cast matters because tolower is undefined for negative char values, which non-ASCII names
  // can hold.
  return name.size() >= 3 && std::tolower(static_cast<unsigned char>(name[0])) == 'a' &&
         std::tolower(static_cast<unsigned char>(name[1])) == 'r' && std::tolower(static_cast<unsigned char>(name[2])) == 'm';
}

bool StartsWithLeg(const std::string& name) {
  return name.size() >= 3 && std::tolower(static_cast<unsigned char>(name[0])) == 'l' &&
         std::tolower(static_cast<unsigned char>(name[1])) == 'e' && std::tolower(static_cast<unsigned char>(name[2])) == 'g';
}

bool EqualsIgnoringCase(const std::string& a, const char* b) {
  size_t n = std::char_traits<char>::length(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The character's own frame: its place and turn, without its scale.
Matrix4x4 FrameOf(const Transform& t) { return glm::translate(Matrix4x4(1), t.position()) * glm::mat4_cast(t.rotation()); }

void PreMultiply(PoseMap& poses, const MeshRenderer* r, const Matrix4x4& m) {
  auto it = poses.find(r);
  if (it == poses.end())
    poses.emplace(r, m);
  else
    it->second = m * it->second;
}

// The limbs of a character: children whose names begin with `isLimb`'s prefix, not looked into.
void CollectLimbs(Transform& t, bool (*isLimb)(const std::string&), std::vector<Transform*>& limbs) {
  for (Transform* c : t.children()) {
    if (!c->gameObject().activeInHierarchy()) continue;
    // Stopping at a limb keeps one nested inside another from being collected too, which would
    // turn its renderers twice.
    if (isLimb(c->gameObject().name))
      limbs.push_back(c);
    else
      CollectLimbs(*c, isLimb, limbs);
  }
}

// Seated: each leg swings forward about the top of its shape (the hip), level with the seat.
void SitLegs(Transform& t, PoseMap& poses) {
  std::vector<Transform*> legs;
  CollectLimbs(t, StartsWithLeg, legs);
  for (Transform* leg : legs) {
    for (MeshRenderer* r : leg->gameObject().GetComponentsInChildren<MeshRenderer>()) {
      Vector3 min, max;
      r->WorldBounds(min, max);
      // Each renderer swings about its own bounds, not the leg's origin. On an upright character,
      // a foot 0.8 below this point ends up 0.8 in front of it.
      const Vector3 hip((min.x + max.x) * 0.5f, max.y, (min.z + max.z) * 0.5f);
      const Matrix4x4 swing = glm::translate(Matrix4x4(1), hip) *
                              glm::rotate(Matrix4x4(1), -90.0f * math::kDeg2Rad, t.right()) *
                              glm::translate(Matrix4x4(1), -hip);
      PreMultiply(poses, r, swing);
    }
  }
}

}  // namespace

void CharacterPoser::Pose(World& world, PoseMap& poses) {
  poses.clear();
  const SceneComponents& scene = SceneComponents::Of(world);
  for (BlendShapes* b : scene.blendShapes().items()) {
    if (!b || !SceneComponents::Live(*b)) continue;
    // Weight 0 gives 1 and 100 gives 1.5, so a weight of 40 widens by 1.2.
    float widen = 1 + 0.5f * std::clamp(b->GetBlendShapeWeight(0), 0.0f, 100.0f) / 100.0f;
    if (widen == 1) continue;
    Matrix4x4 frame = FrameOf(b->transform());
    // Scaling inside the character's frame widens it along its own sides and depth, whichever way
    // it faces, and leaves its origin in place.
    Matrix4x4 pose = frame * glm::scale(Matrix4x4(1), Vector3(widen, 1, widen)) * glm::inverse(frame);
    for (MeshRenderer* r : b->GetComponentsInChildren<MeshRenderer>()) PreMultiply(poses, r, pose);
  }

  const int frame = Time::frameCount;
  for (Animator* a : scene.animators().items()) {
    if (!a || !SceneComponents::Live(*a)) continue;
    Transform& t = a->transform();
    Track& track = tracks_[Key(a->id())];
    const Vector3 p = t.position();
    // Measured once per frame: a second call in the same frame would see no movement and drag the
    // speed down. A first sighting only records the position, and a zero deltaTime leaves the
    // speed alone.
    if (track.frame != frame) {
      if (track.seen && Time::deltaTime > 0) {
        Vector3 d = p - track.last;
        // Height is left out, so falling or riding a lift is no stride.
        float v = std::sqrt(d.x * d.x + d.z * d.z) / Time::deltaTime;
        // The cap limits what a teleport can add. From rest, a steady speed of 2 reads 0.7 after
        // one frame and 1.155 after two.
        track.speed += (std::min(v, 20.0f) - track.speed) * 0.35f;  // smoothed: a frame of no step is no stop
      }
      track.last = p;
      track.frame = frame;
      track.seen = true;
    }
    const float stride = std::clamp(track.speed / kFullStrideSpeed, 0.0f, 1.0f);
    const float clock = a->playbackTime();
    const Matrix4x4 at = FrameOf(t), back = glm::inverse(at);

    // The arms first: they turn inside the body's motion.
    float hold = 0;
    // Layer 0 is skipped; the strongest layer above it sets how far the arms rise, so a weight of
    // 0.5 lifts them 40 degrees.
    for (int layer = 1; layer < a->layerCount(); ++layer) hold = std::max(hold, a->GetLayerWeight(layer));
    if (hold > 0) {
      std::vector<Transform*> arms;
      CollectLimbs(t, StartsWithArm, arms);
      for (Transform* arm : arms) {
        Vector3 pivot = arm->position();
        Matrix4x4 raise = glm::translate(Matrix4x4(1), pivot) *
                          glm::rotate(Matrix4x4(1), -80.0f * hold * math::kDeg2Rad, t.right()) *
                          glm::translate(Matrix4x4(1), -pivot);
        for (MeshRenderer* r : arm->gameObject().GetComponentsInChildren<MeshRenderer>()) PreMultiply(poses, r, raise);
      }
    }

    const bool seated = a->HasParameter(kSitParameter) && a->GetBool(kSitParameter);
    if (seated) SitLegs(t, poses);

    Matrix4x4 local(1);
    if (seated) {
      // No stride on a seat, whatever the last frames' drift.
    } else if (EqualsIgnoringCase(a->controller, "Skates")) {
      // Needs no threshold, since a stride of 0 makes both angles 0.
      float sway = std::sin(clock * 2.4f) * 7.0f * stride;
      local = glm::rotate(local, sway * math::kDeg2Rad, math::kForward);
      local = glm::rotate(local, 10.0f * stride * math::kDeg2Rad, math::kRight);
    } else if (stride > 0.01f) {
      float phase = clock * 2 * math::kPi * 1.8f;
      // The absolute value gives two bounces per cycle, one for each step, while the roll below
      // goes once to each side.
      local = glm::translate(local, Vector3(0, std::abs(std::sin(phase)) * 0.08f * stride, 0));
      local = glm::rotate(local, std::sin(phase) * 5.0f * stride * math::kDeg2Rad, math::kForward);
    }
    const float now = Time::time;
    float eaten = now - a->LastTriggerTime("Eat");
    // A negative trigger time counts as no trigger. The squash follows half a sine wave, so it
    // starts and ends at nothing and peaks at 0.25 seconds with width 1.06 and height 0.88.
    if (a->LastTriggerTime("Eat") >= 0 && eaten >= 0 && eaten < 0.5f) {
      float k = std::sin(math::kPi * eaten / 0.5f);
      local = local * glm::scale(Matrix4x4(1), Vector3(1 + 0.06f * k, 1 - 0.12f * k, 1 + 0.06f * k));
    }
    float held = now - a->LastTriggerTime("Hold");
    // Multiplied on the left, so the hop goes straight up the character's frame even while the
    // body leans. It peaks at 0.1 after 0.15 seconds.
    if (a->LastTriggerTime("Hold") >= 0 && held >= 0 && held < 0.3f)
      local = glm::translate(Matrix4x4(1), Vector3(0, 0.1f * std::sin(math::kPi * held / 0.3f), 0)) * local;
    // An unmoved body adds no entry, though its arms or legs may already have theirs.
    if (local == Matrix4x4(1)) continue;
    Matrix4x4 body = at * local * back;
    for (MeshRenderer* r : a->GetComponentsInChildren<MeshRenderer>()) PreMultiply(poses, r, body);
  }

  // Forget characters that are gone, now and then.
  if (frame - prunedAt_ > 300) {
    prunedAt_ = frame;
    for (auto it = tracks_.begin(); it != tracks_.end();)
      it = frame - it->second.frame > 300 ? tracks_.erase(it) : std::next(it);
  }
}

}  // namespace bistro::render
