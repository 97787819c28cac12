// EffectsManager: fire-and-forget effects (confetti, streamers, emojis) and
// floating texts (tips, "+5"). Each spawn copies a template; a missing template
// spawns nothing and returns null.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "engine/math/math.h"

namespace bistro {

class EffectsManager final : public Component {
  BISTRO_COMPONENT(EffectsManager)

 public:
  static constexpr const char* kTipLabel = "小费";
  static constexpr const char* kBigTipLabel = "丰厚的小费";

  Ref<GameObject> confettiPrefab;
  Ref<GameObject> streamersPrefab;
  Ref<GameObject> floatingTextPrefab;  // carries a FloatingText
  Ref<GameObject> emojiHappyPrefab;
  Ref<GameObject> emojiLovePrefab;
  int floatingTextIndex = 1;  // drawing order of the next floating text, less 100
  Color tipColor{1.0f, 0.85f, 0.2f, 1.0f};
  std::vector<Color> comboColors{Color{1, 1, 1, 1}};

  template <class V>
  void Fields(V& v) {
    v("confettiPrefab", confettiPrefab, kTemplate);
    v("streamersPrefab", streamersPrefab, kTemplate);
    v("floatingTextPrefab", floatingTextPrefab, kTemplate);
    v("emojiHappyPrefab", emojiHappyPrefab, kTemplate);
    v("emojiLovePrefab", emojiLovePrefab, kTemplate);
    v("floatingTextIndex", floatingTextIndex);
    v("tipColor", tipColor);
    v("comboColors", comboColors);
  }

  // The live manager, or null.
  static EffectsManager* Instance();

  GameObject* SpawnConfetti(const Vector3& position, const Vector3& scale);
  // Its up axis turned to `up`.
  GameObject* SpawnStreamers(const Vector3& position, const Vector3& scale, const Vector3& up);
  // "+<tipAmount>" in tipColor, and under it "小费" / "丰厚的小费" (with " X<combo>"
  // from a combo of 2) in the combo's colour.
  void SpawnTip(const Vector3& position, float moveUpAmount, float duration, const Vector3& scale, int tipAmount,
                int combo, bool bigTip);
  GameObject* SpawnFloatingText(const Vector3& position, float moveUpAmount, float duration, const Vector3& scale,
                                const std::string& text, const Color& color);
  GameObject* SpawnEmojiHappy(const Vector3& position, const Vector3& scale);
  GameObject* SpawnEmojiLove(const Vector3& position, const Vector3& scale);

  // The colour of the tip label for `combo`: comboColors[combo - 1], clamped to the list.
  Color ComboColor(int combo) const;

  void Awake() override;

 private:
  GameObject* SpawnCopy(const Ref<GameObject>& prefab, const Vector3& position, const Vector3& scale,
                        const char* what);
  void WarnOnce(const char* what);
  std::set<std::string> warned_;  // templates found missing, told once each
  static inline Ref<EffectsManager> instance_;
  BISTRO_STATIC_RESET(EffectsManager::instance_, World);
};

}  // namespace bistro
