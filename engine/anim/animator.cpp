/*
 * Keeps an animated character's named parameters, layer weights and playback clock. Setters go
 * through Param, which creates a missing entry or refuses one of another type, while getters go
 * through Find, which adds nothing. A trigger leaves two records: a pending flag, lowered by
 * ConsumeTrigger or ResetTrigger, and a count with a time, which outlast both. Update advances the
 * clock from the frame time.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace bistro {

// Null means the parameter exists under another type, so callers test the result before writing. A
// std::map keeps its elements in place, so the pointer survives later insertions.
AnimatorParameter* Animator::Param(const std::string& name, AnimatorParameterType type, const char* call) {
  auto it = parameters.find(name);
  if (it == parameters.end()) {
    AnimatorParameter p;
    p.type = type;
    return &(parameters[name] = p);
  }
  if (it->second.type != type) {
    // The key joins name and call, so SetFloat and SetBool misused on the same parameter warn once
    // each instead of on every frame.
    if (reported_.insert(name + "/" + call).second)
      Log::Warn(std::string("Animator on ") + gameObject().Path() + ": " + call + "(\"" + name +
                "\") on a parameter of type " + AnimatorParameterTypeName(it->second.type) + "; ignored");
    return nullptr;
  }
  return &it->second;
}

const AnimatorParameter* Animator::Find(const std::string& name) const {
  auto it = parameters.find(name);
  return it == parameters.end() ? nullptr : &it->second;
}

void Animator::SetInteger(const std::string& name, int value) {
  if (auto* p = Param(name, AnimatorParameterType::Int, "SetInteger")) p->intValue = value;
}
void Animator::SetFloat(const std::string& name, float value) {
  // Rejected before Param runs, so a NaN or infinity does not create the parameter either.
  if (!std::isfinite(value)) return;
  if (auto* p = Param(name, AnimatorParameterType::Float, "SetFloat")) p->floatValue = value;
}
void Animator::SetBool(const std::string& name, bool value) {
  if (auto* p = Param(name, AnimatorParameterType::Bool, "SetBool")) p->boolValue = value;
}

int Animator::GetInteger(const std::string& name) const {
  const auto* p = Find(name);
  if (!p) return 0;
  // A float is cut towards zero: 2.9 reads as 2 and -2.9 as -2.
  return p->type == AnimatorParameterType::Float ? static_cast<int>(p->floatValue) : p->intValue;
}
float Animator::GetFloat(const std::string& name) const {
  const auto* p = Find(name);
  if (!p) return 0;
  return p->type == AnimatorParameterType::Int ? static_cast<float>(p->intValue) : p->floatValue;
}
bool Animator::GetBool(const std::string& name) const {
  const auto* p = Find(name);
  return p && (p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger) && p->boolValue;
}

void Animator::SetTrigger(const std::string& name) {
  if (auto* p = Param(name, AnimatorParameterType::Trigger, "SetTrigger")) {
    p->boolValue = true;
    // Three calls before a consume raise the count by 3 but leave a single pending flag.
    p->fired++;
    p->firedAt = Time::time;
  }
}
void Animator::ResetTrigger(const std::string& name) {
  if (auto* p = Param(name, AnimatorParameterType::Trigger, "ResetTrigger")) p->boolValue = false;
}
bool Animator::IsTriggerSet(const std::string& name) const {
  const auto* p = Find(name);
  return p && p->type == AnimatorParameterType::Trigger && p->boolValue;
}
bool Animator::ConsumeTrigger(const std::string& name) {
  auto it = parameters.find(name);
  if (it == parameters.end() || it->second.type != AnimatorParameterType::Trigger || !it->second.boolValue)
    return false;
  it->second.boolValue = false;
  return true;
}
int Animator::TriggerCount(const std::string& name) const {
  const auto* p = Find(name);
  return p && p->type == AnimatorParameterType::Trigger ? p->fired : 0;
}
float Animator::LastTriggerTime(const std::string& name) const {
  const auto* p = Find(name);
  // The count is tested because firedAt starts at 0, which would otherwise look like a trigger
  // fired at time 0.
  return p && p->type == AnimatorParameterType::Trigger && p->fired > 0 ? p->firedAt : -1.0f;
}

float Animator::GetLayerWeight(int layer) const {
  if (layer >= 0 && layer < layerCount()) return layerWeights[layer];
  return layer == 0 ? 1.0f : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer < 0 || layer >= kMaxLayers) {
    if (reported_.insert("layer/" + std::to_string(layer)).second)
      Log::Warn("Animator on " + gameObject().Path() + ": SetLayerWeight(" + std::to_string(layer) +
                ") is outside layers 0.." + std::to_string(kMaxLayers - 1) + "; ignored");
    return;
  }
  if (!std::isfinite(weight)) return;
  if (layer >= layerCount()) {
    size_t old = layerWeights.size();
    layerWeights.resize(layer + 1, 0.0f);
    // An empty list implies weight 1 for layer 0, and growing it would turn that into a stored 0.
    // SetLayerWeight(2, 0.5) on an empty list gives 1, 0, 0.5.
    if (old == 0) layerWeights[0] = 1.0f;
  }
  layerWeights[layer] = std::clamp(weight, 0.0f, 1.0f);
}

// A negative speed runs the clock backwards.
void Animator::Update() { playbackTime_ += Time::deltaTime * speed; }

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::Animator)
