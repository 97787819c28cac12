// ParticleSystem: simple particles simulated in game time, drawn by the renderer.
//
// Particles leave the emitter along its up axis, spread inside a cone of
// `spreadAngle` degrees from a disc of `radius`, at `startSpeed`, and live
// `lifetime` seconds; gravity pulls them down by `gravity` x 9.81 m/s^2.
// Positions are in world space. With simulationSpace Local the particles move
// along with the emitter (by its displacement; turning it does not swing them).
//
// A cycle lasts `duration` seconds: it begins with `burstCount` particles and
// emits `emissionRate` per second throughout. Looping systems start a new cycle
// after each; others stop emitting, and once their last particle is gone the
// stopAction runs (destroy or deactivate the object: one-shot effects clean up
// after themselves). Play and Stop act on the systems of child objects too.
// Each system draws from its own generator, so effects never change the game's
// random numbers.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_json_fwd.h"
#include "engine/math/math.h"

namespace bistro {

enum class ParticleSimulationSpace { Local, World };
enum class ParticleStopAction { None, Disable, Destroy };

template <>
struct EnumNames<ParticleSimulationSpace> {
  static constexpr bool kDefined = true;
  static const std::vector<std::pair<ParticleSimulationSpace, const char*>>& Table();
};
template <>
struct EnumNames<ParticleStopAction> {
  static constexpr bool kDefined = true;
  static const std::vector<std::pair<ParticleStopAction, const char*>>& Table();
};

struct Particle {
  Vector3 position;
  Vector3 velocity;
  float age = 0;       // seconds lived
  float lifetime = 1;  // seconds it lives
  float size = 1;
  Color color;
  float normalizedAge() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

class ParticleSystem final : public Component {
  BISTRO_COMPONENT(ParticleSystem)
 public:
  bool playOnAwake = true;  // plays each time the object is enabled
  bool looping = true;
  float duration = 5;       // seconds of one cycle
  float emissionRate = 10;  // particles per second
  int burstCount = 0;       // particles at the start of each cycle
  int maxParticles = 1000;
  float lifetime = 1;       // seconds
  float startSpeed = 5;     // metres per second
  float startSize = 1;      // metres
  Color color;
  float gravity = 0;        // multiples of 9.81 m/s^2, downward
  float spreadAngle = 25;   // cone half-angle in degrees around the emitter's up axis
  float radius = 0;         // particles start inside a disc of this radius
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  ParticleStopAction stopAction = ParticleStopAction::None;
  int randomSeed = 0;

  template <class V>
  void Fields(V& v) {
    v("playOnAwake", playOnAwake);
    v("looping", looping);
    v("duration", duration, kNonNegative);
    v("emissionRate", emissionRate, kNonNegative);
    v("burstCount", burstCount, kNonNegative);
    v("maxParticles", maxParticles, kNonNegative);
    v("lifetime", lifetime, kNonNegative);
    v("startSpeed", startSpeed);
    v("startSize", startSize, kNonNegative);
    v("color", color);
    v("gravity", gravity);
    v("spreadAngle", spreadAngle);
    v("radius", radius, kNonNegative);
    v("simulationSpace", simulationSpace);
    v("stopAction", stopAction);
    v("randomSeed", randomSeed);
  }

  // Starts a new cycle (a playing system keeps its particles and restarts its cycle).
  void Play(bool withChildren = true);
  // Stops emitting; living particles fade out by age unless `clear`.
  void Stop(bool withChildren = true, bool clear = false);
  void Clear(bool withChildren = true);
  // Emits `count` particles now, playing or not.
  void Emit(int count);

  bool isPlaying() const { return playing_; }    // emitting (until Stop or the end of a one-shot cycle)
  bool isStopped() const { return !playing_ && particles_.empty(); }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  float time() const { return time_; }  // seconds into the current cycle

  // Advances the simulation by `dt` seconds (Update does this with the frame time).
  void Simulate(float dt);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  template <class F>
  void ForEachSystem(bool withChildren, F&& f);
  void EmitOne();
  float Random01();

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool cycleStarted_ = false;
  bool played_ = false;  // a cycle ran since the last stop action
  uint32_t plays_ = 0;
  float time_ = 0;
  float emitDebt_ = 0;
  uint32_t rng_ = 1;
  Vector3 lastEmitterPosition_{0, 0, 0};
};

}  // namespace bistro
