/*
 * Copies effect templates into the world and hands each copy to the caller, or null when there is
 * none. Confetti, streamers and emojis share one helper that copies, scales and reports a missing
 * template. Floating text takes its own path, because its size and wording go to the FloatingText
 * on the copy. A tip is two such texts, the amount and a smaller label under it. The shared
 * instance is set on waking and outlives scene loads.
 */
#include "game/presentation/effects_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/presentation/floating_text.h"

namespace bistro {
namespace {

// The turn that takes the up axis to `up` by the shortest way.
Quaternion UpTo(const Vector3& up) {
  Vector3 to = math::Normalized(up);
  // A zero `up` gives no direction to turn to, so the copy stays unturned.
  if (math::SqrMagnitude(to) < 1e-12f) return math::kIdentity;
  float angle = math::Angle(math::kUp, to);
  Vector3 axis = math::Cross(math::kUp, to);
  // Parallel vectors have a zero cross product, which cannot serve as an axis. Straight up needs
  // no turn; straight down, (0, -1, 0), is 180 degrees away and takes a half turn about the right
  // axis instead.
  if (math::SqrMagnitude(axis) < 1e-12f) return angle < 90 ? math::kIdentity : math::AngleAxis(180, math::kRight);
  return math::AngleAxis(angle, axis);
}

}  // namespace

EffectsManager* EffectsManager::Instance() { return instance_.Get(); }

void EffectsManager::Awake() {
  // The first manager to wake keeps the role; a later one removes itself before touching the
  // shared instance.
  if (EffectsManager* live = instance_.Get(); live && live != this) {
    world().Destroy(this);
    return;
  }
  instance_ = this;
  world().DontDestroyOnLoad(&gameObject());
}

void EffectsManager::WarnOnce(const char* what) {
  // insert reports true only for a name not yet in the set, so repeated spawns do not flood the
  // log.
  if (warned_.insert(what).second)
    Log::Warn("EffectsManager on '" + gameObject().Path() + "': no " + what + " template set; nothing spawned");
}

GameObject* EffectsManager::SpawnCopy(const Ref<GameObject>& prefab, const Vector3& position, const Vector3& scale,
                                      const char* what) {
  GameObject* original = prefab.Get();
  if (!original) {
    WarnOnce(what);
    return nullptr;
  }
  GameObject* copy = world().Instantiate(*original, position, math::kIdentity);
  if (copy) copy->transform().SetLocalScale(scale);
  return copy;
}

GameObject* EffectsManager::SpawnConfetti(const Vector3& position, const Vector3& scale) {
  return SpawnCopy(confettiPrefab, position, scale, "confetti");
}

GameObject* EffectsManager::SpawnStreamers(const Vector3& position, const Vector3& scale, const Vector3& up) {
  GameObject* copy = SpawnCopy(streamersPrefab, position, scale, "streamers");
  if (copy) copy->transform().SetRotation(UpTo(up));
  return copy;
}

GameObject* EffectsManager::SpawnEmojiHappy(const Vector3& position, const Vector3& scale) {
  return SpawnCopy(emojiHappyPrefab, position, scale, "happy emoji");
}

GameObject* EffectsManager::SpawnEmojiLove(const Vector3& position, const Vector3& scale) {
  return SpawnCopy(emojiLovePrefab, position, scale, "love emoji");
}

GameObject* EffectsManager::SpawnFloatingText(const Vector3& position, float moveUpAmount, float duration,
                                              const Vector3& scale, const std::string& text, const Color& color) {
  GameObject* original = floatingTextPrefab.Get();
  if (!original) {
    WarnOnce("floating text");
    return nullptr;
  }
  // No scale is set here, unlike in SpawnCopy: Show receives it as the size the text grows to.
  GameObject* copy = world().Instantiate(*original, position, math::kIdentity);
  if (!copy) return nullptr;
  if (auto* floating = copy->GetComponentInChildren<FloatingText>(true)) {
    floating->Show(text, moveUpAmount, duration, scale, color);
    // Later texts draw over earlier ones: from an index of 1 the orders run 101, 102 and so on.
    floating->SetSortingOrder(floatingTextIndex + 100);
  } else {
    Log::Warn("EffectsManager: the floating text template " + original->name + " has no FloatingText");
  }
  ++floatingTextIndex;
  return copy;
}

Color EffectsManager::ComboColor(int combo) const {
  if (comboColors.empty()) return Color{};
  // With three colours, combos 0 and 1 give index 0 and combo 5 gives index 2. The empty check
  // above keeps the upper bound from falling below 0.
  int index = std::clamp(combo - 1, 0, static_cast<int>(comboColors.size()) - 1);
  return comboColors[static_cast<size_t>(index)];
}

void EffectsManager::SpawnTip(const Vector3& position, float moveUpAmount, float duration, const Vector3& scale,
                              int tipAmount, int combo, bool bigTip) {
  SpawnFloatingText(position, moveUpAmount, duration, scale, "+" + std::to_string(tipAmount), tipColor);
  std::string label = bigTip ? kBigTipLabel : kTipLabel;
  if (combo >= 2) label += " X" + std::to_string(combo);
  // The gap follows the text's size: a scale.y of 0.5 puts the label 2 units lower.
  Vector3 below = position - Vector3(0, 4 * scale.y, 0);
  SpawnFloatingText(below, moveUpAmount, 1.1f * duration, 0.55f * scale, label, ComboColor(combo));
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::EffectsManager)
