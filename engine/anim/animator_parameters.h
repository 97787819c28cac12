// The named parameters of an Animator: ints, floats, bools and triggers.
//
// In files, an Animator may declare its parameters with their starting values:
//   "parameters": { "State": 0, "Blend": 0.5, "Grounded": true, "Hold": "trigger" }
// (an integer number makes an int, any other number a float). Parameters that a
// file does not declare are made by the first Set call.
#pragma once

#include <map>
#include <string>

#include "engine/core/field_json_fwd.h"

namespace bistro {

enum class AnimatorParameterType { Int, Float, Bool, Trigger };

struct AnimatorParameter {
  AnimatorParameterType type = AnimatorParameterType::Float;
  int intValue = 0;
  float floatValue = 0;
  bool boolValue = false;  // a trigger: set and not yet consumed
  int fired = 0;           // a trigger: how many times SetTrigger was called
  float firedAt = 0;       // a trigger: game time of the last SetTrigger
};

using AnimatorParameters = std::map<std::string, AnimatorParameter>;

const char* AnimatorParameterTypeName(AnimatorParameterType type);

namespace json_field {
template <>
struct Codec<AnimatorParameters> {
  static bool Read(const Json& j, AnimatorParameters& out, std::string& expected);
  static Json Write(const AnimatorParameters& params);
};
}  // namespace json_field

}  // namespace bistro
