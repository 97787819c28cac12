// A component that writes every lifecycle call it gets into a shared journal.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace bistro::testing {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

class Recorder : public Component {
  BISTRO_COMPONENT(Recorder)
 public:
  std::string label;
  int order = 0;
  std::function<void(Recorder&)> onUpdate;  // test hook, not a field
  std::function<void(Recorder&)> onStart;
  std::function<void(Recorder&)> onAwake;

  template <class V>
  void Fields(V& v) {
    v("label", label);
  }
  int ExecutionOrder() const override { return order; }

  void Awake() override { Note("Awake"); if (onAwake) onAwake(*this); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); if (onStart) onStart(*this); }
  void Update() override { Note("Update"); if (onUpdate) onUpdate(*this); }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationFocus(bool f) override { Note(f ? "Focus" : "Blur"); }

  void Note(const char* what) { Journal().push_back(label + ":" + what); }
};

// The journal entries that start with `prefix` ("A:" or ":Update").
inline std::vector<std::string> Matching(const std::string& part) {
  std::vector<std::string> out;
  for (auto& e : Journal())
    if (e.find(part) != std::string::npos) out.push_back(e);
  return out;
}

}  // namespace bistro::testing
