// The project's physics settings, read from a JSON file (assets/data/physics.json):
//
//   {
//     "gravity": [0, -9.81, 0],
//     "layers": {"Default": 0, "Player": 8, "Coin": 9},
//     "ignore": [["Coin", "Coin"], ["Player", "Customer"]]
//   }
//
// Every key is optional. "layers" names layer slots (0..31) through Layers::Define;
// "ignore" lists pairs of layers (names or slot numbers) that never collide nor
// trigger; the others all do. A bad value is reported with the file and the key
// and keeps its default; the rest of the file still applies.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/math.h"
#include "engine/physics/layer_matrix.h"

namespace bistro {

struct PhysicsSettings {
  Vector3 gravity{0, -9.81f, 0};
  LayerMatrix matrix;
};

// Reads `path` over `settings` (gravity, matrix) and defines the named layers.
// False when anything in it was rejected: each rejection is logged as an error,
// or goes to `errors` when given (the program refuses to start on one).
bool ReadPhysicsSettings(const std::string& path, PhysicsSettings& settings,
                         std::vector<std::string>* errors = nullptr);
// The same from parsed JSON; `source` names it in messages.
bool ApplyPhysicsSettings(const nlohmann::json& j, const std::string& source, PhysicsSettings& settings,
                          std::vector<std::string>* errors = nullptr);

}  // namespace bistro
