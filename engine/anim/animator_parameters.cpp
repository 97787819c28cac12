/*
 * Converts an Animator's parameter map to and from a JSON object in which the kind of each value
 * carries the parameter's type. Write mirrors Read, but a trigger's count and time are left out,
 * so they start again from zero after loading.
 */
#include "engine/anim/animator_parameters.h"

#include "engine/core/field_json.h"

namespace bistro {

const char* AnimatorParameterTypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}

namespace json_field {

// Entries are gathered in a local map and moved to `out` at the end, so a bad entry leaves the
// caller's parameters as they were. `expected` is overwritten even when the read succeeds.
bool Codec<AnimatorParameters>::Read(const Json& j, AnimatorParameters& out, std::string& expected) {
  expected = "an object of parameter names to an integer, a number, a boolean or \"trigger\"";
  if (!j.is_object()) return false;
  AnimatorParameters params;
  for (auto& [name, value] : j.items()) {
    AnimatorParameter p;
    if (value.is_boolean()) {
      p.type = AnimatorParameterType::Bool;
      p.boolValue = value.get<bool>();
    } else if (value.is_number_integer()) {
      p.type = AnimatorParameterType::Int;
      p.intValue = value.get<int>();
    } else if (value.is_number()) {
      p.type = AnimatorParameterType::Float;
      p.floatValue = value.get<float>();
    } else if (value.is_string() && (value == "trigger" || value == "trigger (set)")) {
      p.type = AnimatorParameterType::Trigger;
      p.boolValue = value == "trigger (set)";
    } else {
      expected += " (parameter \"" + name + "\" is none of these)";
      return false;
    }
    params[name] = p;
  }
  out = std::move(params);
  return true;
}

Json Codec<AnimatorParameters>::Write(const AnimatorParameters& params) {
  Json j = Json::object();
  for (auto& [name, p] : params) {
    switch (p.type) {
      case AnimatorParameterType::Int: j[name] = p.intValue; break;
      case AnimatorParameterType::Float: j[name] = p.floatValue; break;
      case AnimatorParameterType::Bool: j[name] = p.boolValue; break;
      case AnimatorParameterType::Trigger: j[name] = p.boolValue ? "trigger (set)" : "trigger"; break;
    }
  }
  return j;
}

}  // namespace json_field
}  // namespace bistro
