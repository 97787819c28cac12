// StaticState: the one place where the process-wide mutable state of the game
// and the engine (instance refs, shared claim lists, switches, counters) goes
// back to its initial value, so that a new world, or the next scene, does not
// inherit what the last one left behind.
//
// A static registers itself next to its declaration, in its class:
//
//   static inline Ref<Level> CurrentLevel;
//   BISTRO_STATIC_RESET(Level::CurrentLevel, Scene);
//
// which keeps a copy of the value it starts the program with and puts that
// copy back on every reset. State that takes more than an assignment registers
// a function instead (StaticState::Register, e.g. Time::Reset).
//
// Two scopes:
//   Scene  back at a Single scene load (after the old scene's objects are
//          gone, before the new scene's are made) and at a world's teardown:
//          what belongs to the objects of one scene, such as the current
//          level, the restaurant's managers, the coin groups on the floor and
//          the waiters' claims on stations.
//   World  back at a world's teardown only; it survives every scene load:
//          what the game carries from one scene to the next, such as the
//          singletons kept across loads (sounds, vibration, effects, the
//          player's profile, the joystick), the links to services built
//          elsewhere, the A/B switches and the remote record, the run's
//          counters and settings, time, input and the random generator.
//
// Not registered: the program's wiring around its worlds (Prefs::Use,
// Publisher::Use, Audio::Use, Settings::Use, the clock override, the asset
// roots, the fatal-error handler), registries filled once at start (component
// types, sprites), warn-once lists and serial counters. World::Current and
// RoutineScheduler::Current are kept by the world and the scheduler; the
// object registry's free slots are put back in order by the world's teardown.
#pragma once

#include <type_traits>

namespace bistro {

class StaticState {
 public:
  enum class Scope { Scene, World };
  using ResetFn = void (*)();

  // Adds `reset` under `name`; returns true so that a registration can
  // initialise a constant at program start.
  static bool Register(const char* name, Scope scope, ResetFn reset);

  // Puts the current value of `*Var` back on every reset of `scope`.
  template <auto* Var>
  static bool Keep(const char* name, Scope scope) {
    using T = std::remove_pointer_t<decltype(Var)>;
    static const T initial = *Var;
    return Register(name, scope, [] { *Var = initial; });
  }

  // Every registered reset, both scopes (a world's teardown).
  static void ResetAll();
  // The Scene resets only (a Single scene load).
  static void ResetForSceneLoad();
};

}  // namespace bistro

#define BISTRO_STATIC_RESET_CAT2(a, b) a##b
#define BISTRO_STATIC_RESET_CAT(a, b) BISTRO_STATIC_RESET_CAT2(a, b)
// In the class that declares `var` (qualified, e.g. Level::CurrentLevel), after it.
#define BISTRO_STATIC_RESET(var, scope)                                   \
  static inline const bool BISTRO_STATIC_RESET_CAT(staticReset_, __LINE__) = \
      ::bistro::StaticState::Keep<&var>(#var, ::bistro::StaticState::Scope::scope)
