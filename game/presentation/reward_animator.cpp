/*
 * Flies a burst of currency icons from an origin to a destination, with an optional amount text,
 * and calls back on each landing and at the end. AnimateCurrency checks the request, takes items
 * from the ready pools or copies templates, and places them; AnimateSingleCurrency then builds one
 * timed sequence for them. Items sit in the moving lists while in flight, and the closing step
 * parks them and returns them to the pools. Disabling the component finishes all running bursts
 * through Clear.
 */
#include "game/presentation/reward_animator.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/component_impl.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/singleton.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"

namespace bistro {
namespace {

template <class T>
bool RemoveFrom(std::vector<Ref<T>>& list, const T* item) {
  // Entries are compared by the object they resolve to. The result tells the caller whether the
  // item was still listed, which ReturnBurst uses to decide who gives it back.
  auto it = std::find_if(list.begin(), list.end(), [item](const Ref<T>& r) { return r.Get() == item; });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

template <class List>
void DropDead(List& list) {
  std::erase_if(list, [](const auto& r) { return !r.Get(); });
}

}  // namespace

OldGenericRewardAnimator* OldGenericRewardAnimator::Instance() {
  // The search covers calls made before the animator's Awake has set the instance.
  if (!instance_) {
    if (World* w = World::Current()) instance_ = w->FindObjectOfType<OldGenericRewardAnimator>(true);
  }
  return instance_.Get();
}

void OldGenericRewardAnimator::Awake() { ClaimInstance(instance_, this); }

void OldGenericRewardAnimator::OnDisable() { Clear(); }

float OldGenericRewardAnimator::StaggerOf(int i) {
  float stagger = 0;
  // The gaps shrink from 0.1 s by 0.005 s each: icon 3 waits 0.1 + 0.095 + 0.09 = 0.285 s. From j
  // = 20 on the gap is 0, so the wait levels off at 1.05 s however many icons fly.
  for (int j = 0; j < i; ++j) stagger += std::max(0.0f, 0.1f - 0.005f * static_cast<float>(j));
  return stagger;
}

// Later icons fly faster: 0.7 s for icon 0, 0.5 s for icon 10, and the floor of 0.1 s from icon 30
// on.
float OldGenericRewardAnimator::FlightSecondsOf(int i) { return std::max(0.1f, 0.7f - 0.02f * static_cast<float>(i)); }

Transform* OldGenericRewardAnimator::FindRootCanvasTransform(Transform* t) {
  Transform* root = nullptr;
  for (Transform* p = t; p; p = p->parent())
    if (p->gameObject().GetComponent<ui::Canvas>()) root = p;
  return root ? root : t;
}

void OldGenericRewardAnimator::SetDefaultOrigin(const Vector2& screenPosition) {
  if (ui::RectTransform* origin = references.DefaultOrigin.Get())
    origin->transform().SetPosition({screenPosition.x, screenPosition.y, 0});
}

ImageAnimationItem* OldGenericRewardAnimator::TakeItem() {
  // Pooled items are used first; a new copy is made only when the pool runs out.
  while (!_readyItems.empty()) {
    ImageAnimationItem* item = _readyItems.front().Get();
    _readyItems.pop_front();
    if (item) return item;  // an item destroyed with a scene is skipped
  }
  ImageAnimationItem* base = references.BaseItem.Get();
  if (!base) {
    Log::Warn("OldGenericRewardAnimator: no BaseItem to make a flying icon from");
    return nullptr;
  }
  // Without a DefaultLayer, the animator's own transform holds the copies.
  Transform* layer = references.DefaultLayer ? &references.DefaultLayer->transform() : &transform();
  ImageAnimationItem* item = world().Instantiate(*base, layer);
  item->transform().SetLocalScale(math::kOne);
  if (!item->Img) item->Img = item->GetComponent<ui::Image>();
  if (!item->Tr) item->Tr = item->GetComponent<ui::RectTransform>();
  return item;
}

TextAnimatedItem* OldGenericRewardAnimator::TakeText() {
  while (!_readyTexts.empty()) {
    TextAnimatedItem* text = _readyTexts.front().Get();
    _readyTexts.pop_front();
    if (text) return text;
  }
  TextAnimatedItem* base = references.BaseText.Get();
  if (!base) {
    Log::Warn("OldGenericRewardAnimator: no BaseText to make an amount text from");
    return nullptr;
  }
  Transform* layer = references.DefaultLayer ? &references.DefaultLayer->transform() : &transform();
  TextAnimatedItem* text = world().Instantiate(*base, layer);
  if (!text->Text) text->Text = text->GetComponent<ui::Text>();
  if (!text->Tr) text->Tr = text->GetComponent<ui::RectTransform>();
  return text;
}

// Moves a finished item back under the layer and hides it. Left under its flight parent, it would
// be destroyed along with that popup or canvas.
void OldGenericRewardAnimator::Park(Component& item) {
  Transform* layer = references.DefaultLayer ? &references.DefaultLayer->transform() : &transform();
  item.transform().SetParent(layer, false);
  item.gameObject().SetActive(false);
}

void OldGenericRewardAnimator::AnimateCurrency(int qty, int steps, ui::RectTransform* origin,
                                               ui::RectTransform* destination, const Vector2& size, bool useText,
                                               bool useCurrency, std::function<void()> tickCallback,
                                               std::function<void()> finalCallback, float delay, Transform* parent,
                                               float circleSize, const ui::Sprite& icon) {
  // The final callback runs even when nothing flies, so a caller that waits for it is not left
  // hanging. The same holds for a missing origin or destination below.
  if (qty == 0 || steps <= 0) {
    if (finalCallback) finalCallback();
    return;
  }
  if (!origin) origin = references.DefaultOrigin.Get();
  if (!origin || !destination) {
    Log::Warn(std::string("OldGenericRewardAnimator: a burst without ") + (origin ? "a destination" : "an origin") +
              " flies nothing");
    if (finalCallback) finalCallback();
    return;
  }
  if (!std::isfinite(circleSize) || circleSize < 0) {
    Log::Warn("OldGenericRewardAnimator: a scatter radius of " + std::to_string(circleSize) + " is read as 0");
    circleSize = 0;
  }
  references.CircleSize = circleSize;
  delay = std::max(0.0f, delay);
  // Done before taking items, so that leftovers of broken-off bursts are back in the pools for
  // this one.
  DropDeadEntries();

  // An origin on a popup opened in this frame has not been laid out yet.
  origin->screenRect();
  Transform* flightParent = parent ? parent : FindRootCanvasTransform(&origin->transform());
  std::vector<ImageAnimationItem*> icons;
  if (useCurrency) {
    for (int i = 0; i < steps; ++i) {
      ImageAnimationItem* item = TakeItem();
      // When no item can be had, the burst goes on with the icons it already has, possibly none.
      if (!item) break;
      icons.push_back(item);
      _movingItems.push_back(item);
      if (ui::RectTransform* tr = item->Tr.Get()) tr->sizeDelta = size;
      // The icon is first centred on the origin with scale 1, then moved to the flight parent with
      // its world placement kept. It so starts exactly over the origin but is drawn in the flight
      // parent's layer.
      item->transform().SetParent(&origin->transform(), false);
      item->transform().SetLocalPosition(math::kZero);
      item->transform().SetLocalScale(math::kOne);
      item->transform().SetParent(flightParent, true);
      if (!icon.empty())
        if (ui::Image* img = item->Img.Get()) img->sprite = icon;
    }
  }
  TextAnimatedItem* text = nullptr;
  if (useText && (text = TakeText())) {
    text->transform().SetParent(&origin->transform(), false);
    text->transform().SetLocalScale(math::kOne);
    text->transform().SetLocalPosition({0, 100, 0});
    if (ui::Text* label = text->Text.Get()) label->text = "+ " + std::to_string(qty);
    // Hidden until the sequence's timed callback shows it.
    text->gameObject().SetActive(false);
    _movingTexts.push_back(text);
    text->transform().SetParent(flightParent, true);
  }
  AnimateSingleCurrency(text, icons, destination, std::move(tickCallback), std::move(finalCallback), delay);
}

void OldGenericRewardAnimator::AnimateSingleCurrency(TextAnimatedItem* text,
                                                     const std::vector<ImageAnimationItem*>& currencyIcons,
                                                     ui::RectTransform* destination,
                                                     std::function<void()> displayUpdateFunction,
                                                     std::function<void()> finalCallback, float delay) {
  // The sequence is built on this component's object, while the text's rise and fade run on the
  // text's own object and have to be killed separately.
  tween::Sequence seq = tween::NewSequence(gameObject());
  if (text) {
    // The callback fires later, when the text may be gone, so it holds a Ref and checks it again.
    seq.InsertCallback(delay + kTextShowSeconds, [t = Ref<TextAnimatedItem>(text)] {
      TextAnimatedItem* item = t.Get();
      if (!item) return;
      ui::Text* label = item->Text.Get();
      // A reused text was faded to alpha 0 by its last burst.
      if (label) label->SetAlpha(1);
      item->gameObject().SetActive(true);
      tween::LocalMoveY(item->transform(), item->transform().localPosition().y + kTextRise, kTextRiseSeconds);
      if (label)
        tween::Fade(
            item->gameObject(), [label] { return label->color; }, [label](Color c) { label->color = c; }, 0,
            kTextFadeSeconds);
    });
  }
  // With no flights to give the sequence its length, this interval holds back the closing
  // callback.
  if (currencyIcons.empty()) seq.AppendInterval(kEmptyBurstSeconds);

  // The destination is read once, laid out, when the burst starts.
  if (destination) destination->screenRect();
  const Vector3 target = destination ? destination->transform().position() : math::kZero;
  for (size_t n = 0; n < currencyIcons.size(); ++n) {
    const int i = static_cast<int>(n);
    ImageAnimationItem* item = currencyIcons[n];
    item->gameObject().SetActive(true);
    // A random point within CircleSize of the start, so the icons burst apart before flying; a
    // radius of 0 keeps them together.
    const Vector2 offset = Random::insideUnitCircle() * references.CircleSize;
    if (ui::RectTransform* tr = item->Tr.Get()) {
      const Vector2 spread = tr->GetAnchoredPosition() + offset;
      seq.Insert(delay, tween::To<Vector2>(
                            item->gameObject(), [tr] { return tr->GetAnchoredPosition(); },
                            [tr](Vector2 p) { tr->SetAnchoredPosition(p); }, spread, kScatterSeconds)
                            .SetEase(Ease::OutQuad));
    }
    // A flight begins once the scatter is over, plus the icon's stagger. With no delay, icon 2
    // leaves 0.195 s after the scatter ends and flies for 0.66 s.
    const float start = delay + kScatterSeconds + StaggerOf(i);
    const float duration = FlightSecondsOf(i);
    GameObject* object = &item->gameObject();
    seq.Insert(start, tween::Move(item->transform(), target, duration)
                          .SetEase(Ease::OutQuad)
                          .OnComplete([object] { object->SetActive(false); }));
    // One tick per icon, timed to its landing. Each callback keeps its own copy of the function,
    // since it runs once for every icon.
    seq.InsertCallback(start + duration, [tick = displayUpdateFunction] {
      if (tick) tick();
    });
  }

  // The record lets Clear and DropDeadEntries find the burst while it is under way.
  PlayingSequence playing{seq, {}, text};
  for (ImageAnimationItem* item : currencyIcons) playing.icons.push_back(item);
  // The closure holds its own copies of the item lists, because ReturnBurst erases the record
  // during this very call. Items go back before the final callback, so a new burst started from it
  // can reuse them.
  seq.AppendCallback([this, id = seq.id(), icons = playing.icons, t = playing.text, fin = std::move(finalCallback)] {
    ReturnBurst(id, icons, t);
    if (fin) fin();
  });
  _playingSequences.push_back(std::move(playing));
}

void OldGenericRewardAnimator::ReturnBurst(tween::TweenId sequence, const std::vector<Ref<ImageAnimationItem>>& icons,
                                           const Ref<TextAnimatedItem>& text) {
  for (const Ref<ImageAnimationItem>& r : icons) {
    ImageAnimationItem* item = r.Get();
    // Membership in the moving list acts as the claim: only the call that removes an item puts it
    // in the pool, so it cannot be pooled twice.
    if (!item || !RemoveFrom(_movingItems, item)) continue;  // already given back by Clear
    _readyItems.push_back(item);
    Park(*item);
  }
  std::erase_if(_playingSequences, [sequence](const PlayingSequence& p) { return p.sequence.id() == sequence; });
  if (TextAnimatedItem* item = text.Get(); item && RemoveFrom(_movingTexts, item)) {
    tween::Kill(item->gameObject());  // its rise and fade
    _readyTexts.push_back(item);
    Park(*item);
  }
}

void OldGenericRewardAnimator::DropDeadEntries() {
  // A burst whose sequence ended without its final step (an item was destroyed
  // with its scene) gives back what is left of it.
  std::vector<PlayingSequence> dead;
  for (const PlayingSequence& p : _playingSequences)
    if (!p.sequence.IsActive()) dead.push_back(p);
  for (const PlayingSequence& p : dead) ReturnBurst(p.sequence.id(), p.icons, p.text);
  DropDead(_readyItems);
  DropDead(_movingItems);
  DropDead(_readyTexts);
  DropDead(_movingTexts);
}

void OldGenericRewardAnimator::Clear() {
  DropDeadEntries();
  std::vector<tween::Sequence> running;
  // Completing a sequence can run its closing step, which erases from _playingSequences, so the
  // loop below works on a separate list.
  for (const PlayingSequence& p : _playingSequences) running.push_back(p.sequence);
  for (tween::Sequence& s : running) s.Complete();
  _playingSequences.clear();
  // Whatever is still listed as moving was not given back by a closing step. It is reset, hidden
  // and pooled here, and the list is emptied afterwards so that a late ReturnBurst finds nothing
  // to claim.
  for (const Ref<ImageAnimationItem>& r : _movingItems) {
    ImageAnimationItem* item = r.Get();
    if (!item) continue;
    item->transform().SetLocalScale(math::kOne);
    if (ui::Image* img = item->Img.Get()) img->sprite = ui::Sprite();
    item->gameObject().SetActive(false);
    _readyItems.push_back(item);
  }
  _movingItems.clear();
  for (const Ref<TextAnimatedItem>& r : _movingTexts) {
    TextAnimatedItem* item = r.Get();
    if (!item) continue;
    // Stops the rise and fade, which would otherwise go on changing a text already in the pool.
    tween::Kill(item->gameObject());
    item->transform().SetLocalScale(math::kOne);
    item->gameObject().SetActive(false);
    _readyTexts.push_back(item);
  }
  _movingTexts.clear();
}

}  // namespace bistro

BISTRO_COMPONENT_IMPL(bistro::OldGenericRewardAnimator)
