// Animator: the animation state of a character, as the game sets it and the
// renderer shows it. There are no clips and no skeleton: the renderer reads the
// parameters, layer weights and speed and poses the model procedurally (a
// walking bob, arms forward while holding, a glide on skates).
//
// Triggers stay set until someone consumes them (ConsumeTrigger, as a state
// machine would on taking a transition) or resets them; every SetTrigger is also
// counted, with the game time it happened, so a brief gesture can be shown even
// when nobody consumes the trigger.
//
// Setting a parameter under a type other than its own (SetFloat on an int) is
// reported once and ignored; reading a parameter that does not exist gives 0 or
// false.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator_parameters.h"
#include "engine/core/component.h"

namespace bistro {

class Animator final : public Component {
  BISTRO_COMPONENT(Animator)
 public:
  static constexpr int kMaxLayers = 32;

  std::string controller;               // which look the renderer gives this model (optional)
  float speed = 1;                      // playback speed; 0 freezes the pose
  std::vector<float> layerWeights{1};   // by layer index; missing layers weigh 0 (layer 0: 1)
  AnimatorParameters parameters;        // declared in files or made by the first Set

  template <class V>
  void Fields(V& v) {
    v("controller", controller);
    v("speed", speed);
    v("layerWeights", layerWeights);
    v("parameters", parameters);
  }

  void SetInteger(const std::string& name, int value);
  void SetFloat(const std::string& name, float value);
  void SetBool(const std::string& name, bool value);
  int GetInteger(const std::string& name) const;
  float GetFloat(const std::string& name) const;
  bool GetBool(const std::string& name) const;  // a trigger reads as whether it is set
  bool HasParameter(const std::string& name) const { return parameters.count(name) > 0; }

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;
  // True once per SetTrigger (however many calls came before it was consumed).
  bool ConsumeTrigger(const std::string& name);
  int TriggerCount(const std::string& name) const;  // SetTrigger calls so far
  float LastTriggerTime(const std::string& name) const;  // game time of the last one; -1 if never

  int layerCount() const { return static_cast<int>(layerWeights.size()); }
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);  // weights are clamped to [0, 1]

  // Seconds of animation played: game time scaled by `speed` (the renderer's clock for poses).
  float playbackTime() const { return playbackTime_; }
  void Update() override;

 private:
  AnimatorParameter* Param(const std::string& name, AnimatorParameterType type, const char* call);
  const AnimatorParameter* Find(const std::string& name) const;

  float playbackTime_ = 0;
  std::set<std::string> reported_;
};

}  // namespace bistro
