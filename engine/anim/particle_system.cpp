/*
 * Emits, moves and retires particles in steps of game time. Play resets the cycle and the
 * generator; Simulate, run from Update, then works in a fixed order: shift with the emitter,
 * integrate motion, drop expired particles, emit new ones, and run the stop action once nothing is
 * left. Emission passes through Emit, which enforces maxParticles, to EmitOne, which places a
 * single particle.
 */
#include "engine/anim/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace bistro {

const std::vector<std::pair<ParticleSimulationSpace, const char*>>& EnumNames<ParticleSimulationSpace>::Table() {
  static const std::vector<std::pair<ParticleSimulationSpace, const char*>> t = {
      {ParticleSimulationSpace::Local, "Local"}, {ParticleSimulationSpace::World, "World"}};
  return t;
}

const std::vector<std::pair<ParticleStopAction, const char*>>& EnumNames<ParticleStopAction>::Table() {
  static const std::vector<std::pair<ParticleStopAction, const char*>> t = {
      {ParticleStopAction::None, "None"}, {ParticleStopAction::Disable, "Disable"},
      {ParticleStopAction::Destroy, "Destroy"}};
  return t;
}

namespace {
constexpr float kGravity = 9.81f;
constexpr float kShortestCycle = 0.05f;  // a shorter duration would make a looping system spin
// Bounds the emission loop in Simulate: at the shortest cycle, 1000 passes cover about 50 seconds,
// and time left beyond that is dropped.
constexpr int kMostCyclesPerStep = 1000;
}  // namespace

template <class F>
void ParticleSystem::ForEachSystem(bool withChildren, F&& f) {
  if (!withChildren) {
    f(*this);
    return;
  }
  for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true)) f(*ps);
}

void ParticleSystem::Play(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& ps) {
    ps.playing_ = true;
    ps.played_ = true;
    // Leaves the opening burst to the next Simulate, so Play itself emits nothing.
    ps.cycleStarted_ = false;
    ps.time_ = 0;
    ps.emitDebt_ = 0;
    // A fixed mix of the seed and the play count: repeatable runs, different bursts.
    ps.rng_ = (static_cast<uint32_t>(ps.randomSeed) * 2654435761u) ^ (++ps.plays_ * 40503u) ^ 0x9e3779b9u;
    // The xorshift in Random01 would stay at zero forever from a zero state.
    if (ps.rng_ == 0) ps.rng_ = 1;
    ps.lastEmitterPosition_ = ps.transform().position();
  });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  ForEachSystem(withChildren, [clear](ParticleSystem& ps) {
    ps.playing_ = false;
    if (clear) ps.particles_.clear();
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
  // With room for 1000 and 990 alive, Emit(50) adds 10. A full system gives zero or less, and the
  // loop does not run.
  count = std::min(count, std::max(0, maxParticles) - particleCount());
  for (int i = 0; i < count; ++i) EmitOne();
}

float ParticleSystem::Random01() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result lies in [0, 1) and cannot round up to 1.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::EmitOne() {
  const Transform& t = transform();
  // Uniform over the cone's cap: cos(theta) uniform in [cos(spread), 1].
  float spread = std::clamp(spreadAngle, 0.0f, 180.0f) * math::kDeg2Rad;
  float cosTheta = 1 - Random01() * (1 - std::cos(spread));
  float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
  float phi = Random01() * 2 * math::kPi;
  Vector3 dir{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
  // The square root spreads particles evenly by area; without it they would crowd the centre.
  float r = std::max(0.0f, radius) * std::sqrt(Random01());
  float a = Random01() * 2 * math::kPi;
  Vector3 offset{r * std::cos(a), 0, r * std::sin(a)};

  Particle p;
  Quaternion rot = t.rotation();
  p.position = t.position() + rot * offset;
  p.velocity = rot * dir * startSpeed;
  p.lifetime = std::max(0.0f, lifetime);
  p.size = startSize;
  p.color = color;
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  // A bad step counts as zero, yet it can still release the opening burst below.
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  Vector3 emitter = transform().position();
  if (simulationSpace == ParticleSimulationSpace::Local) {
    Vector3 moved = emitter - lastEmitterPosition_;
    for (Particle& p : particles_) p.position += moved;
  }
  // Recorded in World space too, so a later switch to Local does not apply old movement in one
  // jump.
  lastEmitterPosition_ = emitter;

  const Vector3 pull{0, -kGravity * gravity, 0};
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += pull * dt;
    p.position += p.velocity * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());

  // Emission follows ageing, so new particles end the step at age 0, still at their starting
  // point.
  if (playing_) {
    const float cycle = std::max(kShortestCycle, duration);
    if (!cycleStarted_) {
      cycleStarted_ = true;
      Emit(burstCount);
    }
    float left = dt;
    for (int n = 0; left > 0 && playing_ && n < kMostCyclesPerStep; ++n) {
      float step = std::min(left, cycle - time_);
      // The debt carries fractions between steps: 10 per second at 1/60 s adds about 0.17, so a
      // particle appears roughly every sixth step. The cap stops a long step from building up a
      // huge count.
      emitDebt_ = std::min(emitDebt_ + std::max(0.0f, emissionRate) * step, static_cast<float>(maxParticles) + 1);
      int count = static_cast<int>(emitDebt_);
      emitDebt_ -= static_cast<float>(count);
      Emit(count);
      time_ += step;
      left -= step;
      // A step can span several cycles: with a duration of 1, a looping system splits 2.5 s into
      // 1, 1 and 0.5, with a burst at each wrap.
      if (time_ >= cycle) {
        if (looping) {
          time_ = 0;
          Emit(burstCount);
        } else {
          playing_ = false;
        }
      }
    }
  }

  if (!playing_ && particles_.empty() && played_) {
    // Cleared first, so the stop action runs once per Play rather than on each later step.
    played_ = false;
    if (stopAction == ParticleStopAction::Destroy)
      world().Destroy(&gameObject());
    else if (stopAction == ParticleStopAction::Disable)
      gameObject().SetActive(false);
  }
}

void ParticleSystem::OnEnable() {
  // Movement made while disabled must not count as displacement in the next Local step.
  lastEmitterPosition_ = transform().position();
  if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  playing_ = false;
  // Keeps the stop action from running later for a system that was switched off midway.
  played_ = false;
  particles_.clear();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime); }

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::ParticleSystem)
