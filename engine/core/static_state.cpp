#include "engine/core/static_state.h"

#include <vector>

#include "engine/math/random.h"

namespace bistro {
namespace {

struct Entry {
  const char* name;
  StaticState::Scope scope;
  StaticState::ResetFn reset;
};

// Filled during the program's start, before main; the resets run in that order.
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

// The random generator lives below the core, so it is registered here: a new
// world draws as the first one of the program did, until InitState says otherwise.
const bool kRandomResets = StaticState::Register("Random", StaticState::Scope::World, [] { Random::InitState(0); });

}  // namespace

bool StaticState::Register(const char* name, Scope scope, ResetFn reset) {
  Entries().push_back({name, scope, reset});
  return true;
}

void StaticState::ResetAll() {
  for (const Entry& e : Entries()) e.reset();
}

void StaticState::ResetForSceneLoad() {
  for (const Entry& e : Entries())
    if (e.scope == Scope::Scene) e.reset();
}

}  // namespace bistro
