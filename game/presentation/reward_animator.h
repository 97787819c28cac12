// OldGenericRewardAnimator: makes a burst of currency icons fly from a point
// of the screen to a counter, optionally with a rising "+ N" text, ticking as
// each icon lands and calling back once the whole burst has landed.
//
//   OldGenericRewardAnimator::Instance()->AnimateCurrency(
//       20, 5, origin, gemCounter, {100, 100}, false, true, nullptr, nullptr, 0, &origin->transform(), 200, "gem");
//
// One animator serves the whole game and outlives scene loads; a second copy
// removes itself. Icons and texts are never destroyed, only parked under
// DefaultLayer and reused, so the pool grows to the largest burst seen.
// Disabling the animator ends every burst at once (Clear).
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/static_state.h"
#include "engine/math/math.h"
#include "engine/tween/sequence.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "game/presentation/reward_animation_items.h"

namespace bistro {

// What the scene gives the animator.
struct EditorReferences {
  Ref<ImageAnimationItem> BaseItem;  // the template of one flying icon
  float CircleSize = 100;            // radius of the first scatter, in canvas units
  Ref<TextAnimatedItem> BaseText;    // the template of the amount text
  Ref<ui::RectTransform> DefaultLayer;   // where idle icons and texts are parked
  Ref<ui::RectTransform> DefaultOrigin;  // the origin when a caller gives none
};

class OldGenericRewardAnimator final : public Component {
  BISTRO_COMPONENT(OldGenericRewardAnimator)
 public:
  static constexpr float kScatterSeconds = 0.3f;
  static constexpr float kTextShowSeconds = 0.5f;  // after the burst's delay
  static constexpr float kTextRise = 200;
  static constexpr float kTextRiseSeconds = 1;
  static constexpr float kTextFadeSeconds = 2;
  static constexpr float kEmptyBurstSeconds = 1;  // a burst without icons still lasts this long

  EditorReferences references;

  template <class V>
  void Fields(V& v) {
    v("BaseItem", references.BaseItem);
    v("CircleSize", references.CircleSize, kNonNegative);
    v("BaseText", references.BaseText);
    v("DefaultLayer", references.DefaultLayer);
    v("DefaultOrigin", references.DefaultOrigin);
  }

  // The live animator: the one found in the scene on first use, or null.
  static OldGenericRewardAnimator* Instance();

  // `qty` is the amount the text shows and `steps` the number of icons; either
  // of them 0 (or below) only calls finalCallback. A missing origin means
  // DefaultOrigin; flying items live under `parent` (else under the root canvas
  // of the origin). An empty `icon` keeps the template's sprite.
  void AnimateCurrency(int qty, int steps, ui::RectTransform* origin, ui::RectTransform* destination,
                       const Vector2& size, bool useText, bool useCurrency, std::function<void()> tickCallback,
                       std::function<void()> finalCallback, float delay = 0, Transform* parent = nullptr,
                       float circleSize = 100, const ui::Sprite& icon = {});

  // The timeline of one burst: scatter, staggered flights, a tick as each icon
  // lands, then everything back to the queues and finalCallback.
  void AnimateSingleCurrency(TextAnimatedItem* text, const std::vector<ImageAnimationItem*>& currencyIcons,
                             ui::RectTransform* destination, std::function<void()> displayUpdateFunction,
                             std::function<void()> finalCallback, float delay);

  // Ends every burst now (their ticks and final callbacks run) and parks every item.
  void Clear();
  // Moves DefaultOrigin to a screen position (pixels, bottom-left origin).
  void SetDefaultOrigin(const Vector2& screenPosition);
  // The transform of the outermost canvas above `t`, or `t` itself when there is none.
  static Transform* FindRootCanvasTransform(Transform* t);

  // When the icon with index i (from 0) of a burst starts flying, after the
  // scatter, and how long it flies.
  static float StaggerOf(int i);
  static float FlightSecondsOf(int i);

  // Pool state, for the game's checks.
  int readyItemCount() const { return static_cast<int>(_readyItems.size()); }
  int movingItemCount() const { return static_cast<int>(_movingItems.size()); }
  int readyTextCount() const { return static_cast<int>(_readyTexts.size()); }
  int movingTextCount() const { return static_cast<int>(_movingTexts.size()); }
  int playingSequenceCount() const { return static_cast<int>(_playingSequences.size()); }

  void Awake() override;
  void OnDisable() override;

 private:
  ImageAnimationItem* TakeItem();
  TextAnimatedItem* TakeText();
  void Park(Component& item);
  // Parks a burst's items that are still out and forgets its sequence.
  void ReturnBurst(tween::TweenId sequence, const std::vector<Ref<ImageAnimationItem>>& icons,
                   const Ref<TextAnimatedItem>& text);
  void DropDeadEntries();

  std::deque<Ref<ImageAnimationItem>> _readyItems;
  std::vector<Ref<ImageAnimationItem>> _movingItems;
  std::deque<Ref<TextAnimatedItem>> _readyTexts;
  std::vector<Ref<TextAnimatedItem>> _movingTexts;
  // A running burst: its sequence and what it flies, so that a burst whose
  // sequence died with a destroyed item still gives the rest back.
  struct PlayingSequence {
    tween::Sequence sequence;
    std::vector<Ref<ImageAnimationItem>> icons;
    Ref<TextAnimatedItem> text;
  };
  std::vector<PlayingSequence> _playingSequences;

  static inline Ref<OldGenericRewardAnimator> instance_;
  BISTRO_STATIC_RESET(OldGenericRewardAnimator::instance_, World);
};

}  // namespace bistro
